// Simulation speed: a headless run of N levels with rendering off, as game seconds per wall
// second, played by the game's built-in player (or, with --fixture, by the course pilot on the
// fifteen-level fixture course). The player's own thinking is timed apart, so the game's share
// shows too. Prints one JSON object.
//
//   bench_simulation [--levels N] [--fixture] [--count game|all]
//
// --count, under callgrind (valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no),
// counts the frames' instructions, the built-in player's left out (game) or in (all), as one dump.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "InstructionCount.h"
#include "engine/io/SceneFileError.h"
#include "engine/services/Services.h"

using namespace snake;

int main(int argc, char** argv) {
  int levels = 16;
  std::string count;
  harness::GameRunSettings settings;
  settings.autoplay = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--levels" && i + 1 < argc) {
      levels = std::atoi(argv[++i]);
    } else if (arg == "--count" && i + 1 < argc &&
               (std::string(argv[i + 1]) == "game" || std::string(argv[i + 1]) == "all")) {
      count = argv[++i];
    } else if (arg == "--fixture") {
      settings.autoplay = false;
      settings.content = harness::FixturesDir();
      settings.scene = "robustness/scenes/fifteen_levels.json";
    } else {
      std::fprintf(stderr, "usage: bench_simulation [--levels N] [--fixture] [--count game|all]\n");
      return 2;
    }
  }
  try {
    harness::GameRun run(settings);
    double pilot = 0.0;
    if (!count.empty()) harness::count::Begin(count == "all");
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t maxFrames = static_cast<std::uint64_t>(levels) * 60 * 150;
    for (std::uint64_t f = 0; f < maxFrames && run.levelsCompleted() < levels; ++f) {
      run.RunFrame();
      pilot += run.lastFeedSeconds();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!count.empty()) harness::count::End(count.c_str());
    const double game = engine::services.time.time();
    nlohmann::json out = {{"levels", run.levelsCompleted()},
                          {"frames", run.loop().frameIndex()},
                          {"game_seconds", game},
                          {"wall_seconds", wall},
                          {"pilot_seconds", pilot},
                          {"speed", game / wall},
                          {"game_only_speed", game / (wall - pilot)},
                          {"completed", run.levelsCompleted() >= levels}};
    std::printf("%s\n", out.dump().c_str());
    return run.levelsCompleted() >= levels ? 0 : 1;
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "simulation: %s\n", e.what());
    return 2;
  }
}
