// snake-ascent: plays the game, or runs it headless for tests, replays and measurements.

#include <SDL_main.h>

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Run.h"

using namespace snake;

int main(int argc, char** argv) {
  const auto options = app::ParseCommandLine(argc, argv);
  if (!options) {
    std::fprintf(stderr, "snake-ascent: %s\n", options.error().reason.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  return app::Run(*options, argc > 0 ? argv[0] : nullptr);
}
