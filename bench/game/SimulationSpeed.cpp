// Simulation speed: a headless run of N levels with rendering off, as game seconds per wall
// second. Prints one JSON object.
//
//   bench_simulation [--levels N] [--scene CONTENT_PATH] [--content DIR]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "engine/io/SceneFileError.h"
#include "engine/services/Services.h"

int main(int argc, char** argv) {
  int levels = 16;
  harness::GameRunSettings settings;
  settings.content = harness::FixturesDir();
  settings.scene = "robustness/scenes/fifteen_levels.json";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--levels") levels = std::atoi(argv[i + 1]);
    else if (arg == "--scene") settings.scene = argv[i + 1];
    else if (arg == "--content") settings.content = argv[i + 1];
  }
  try {
    harness::GameRun run(settings);
    const auto start = std::chrono::steady_clock::now();
    const bool completed = run.RunLevels(levels, static_cast<std::uint64_t>(levels) * 3600);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double game = engine::services.time.time();
    nlohmann::json out = {{"levels", run.levelsCompleted()},
                          {"frames", run.loop().frameIndex()},
                          {"game_seconds", game},
                          {"wall_seconds", wall},
                          {"speed", game / wall},
                          {"completed", completed}};
    std::printf("%s\n", out.dump().c_str());
    return completed ? 0 : 1;
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "simulation: %s\n", e.what());
    return 2;
  }
}
