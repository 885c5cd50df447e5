// The cost of one frame (components, physics steps and sequences; no rendering) and the heap
// allocations it makes, in the game's first level, in two kinds of play:
//
//   circling  the snake steers round a circle with its chain full for as long as the measurement
//             runs (the danger is held off by a long burstDuration): mostly in the air, where
//             every member probes with all five rays, the worst case of the ground probe.
//             Measured after the pool has grown.
//   play      sixteen levels played by the built-in player, every frame counted: level
//             transitions, drops, checkpoints and the portal included. The player's own time is
//             not counted.
//
//   bench_frame [--mode circling|play] [--frames N] [--fixture] [--climb SECONDS]
//
// --fixture plays the fifteen-level fixture course with the course pilot instead; --climb flies
// straight up that long before circling, so the circle stays clear of the platforms. Prints one JSON
// object: frame times in microseconds (p50, p99, max, mean) and allocations.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CountingAllocator.h"
#include "GameRun.h"
#include "engine/io/SceneFileError.h"
#include "engine/physics/Collider.h"
#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"

using namespace snake;

namespace {
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0.0;
  const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}
}  // namespace

int main(int argc, char** argv) {
  std::string mode = "circling";
  int frames = 6000;
  bool fixture = false;
  float climb = 0.0f;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mode" && i + 1 < argc) mode = argv[++i];
    else if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (arg == "--fixture") fixture = true;
    else if (arg == "--climb" && i + 1 < argc) climb = static_cast<float>(std::atof(argv[++i]));
    else mode = "?";
  }
  const bool circling = mode == "circling";
  if (!circling && mode != "play") {
    std::fprintf(stderr, "usage: bench_frame [--mode circling|play] [--frames N] [--fixture]\n");
    return 2;
  }
  harness::GameRunSettings settings;
  if (fixture) {
    settings.content = harness::FixturesDir();
    settings.scene = circling ? "robustness/scenes/endless_steering.json" : "robustness/scenes/fifteen_levels.json";
  }
  settings.autoplay = !fixture && !circling;
  if (circling) {
    settings.pilot.circleDegreesPerSecond = 90.0f;
    settings.pilot.climbSeconds = climb;
  }

  try {
    harness::GameRun run(settings);
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(frames) + 1);
    std::uint64_t allocations = 0;
    std::uint64_t physicsAllocations = 0;
    int chain = 0;
    auto timedFrame = [&] {
      const std::uint64_t before = harness::HeapAllocations();
      const std::uint64_t physicsBefore = harness::PhysicsLibraryAllocations();
      const auto start = Clock::now();
      run.RunFrame();
      const auto end = Clock::now();
      allocations += harness::HeapAllocations() - before;
      physicsAllocations += harness::PhysicsLibraryAllocations() - physicsBefore;
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count() - run.lastFeedSeconds() * 1e6);
    };
    if (circling) {
      if (game::PlayerController* snake = run.snake()) snake->burstDuration = 1e6f;
      // The portal stays shut, so the circling never ends the level.
      run.RunFrame();
      if (game::GameManager* manager = game::GameManager::ins; manager && manager->finishHole) {
        if (auto* portal = manager->finishHole->object().GetComponent<engine::Collider>()) portal->SetEnabled(false);
      }
      // Until the chain is full, every sphere the pool will hold has been made, and the physics
      // library's block pool has met every way the circle lands and takes off (50 s of play).
      for (int f = 0; f < 3000; ++f) run.RunFrame();
      if (const char* trace = std::getenv("SNAKE_TRACE_ALLOCATIONS")) harness::TraceNextAllocations(std::atoi(trace));
      for (int f = 0; f < frames; ++f) timedFrame();
    } else {
      const int target = 16;
      const char* trace = std::getenv("SNAKE_TRACE_ALLOCATIONS");
      for (int f = 0; f < target * 3600 && run.levelsCompleted() < target && run.levelsFailed() == 0; ++f) {
        // Past the first two levels every sphere and effect has been made once.
        if (trace && run.levelsCompleted() == 2) {
          harness::TraceNextAllocations(std::atoi(trace));
          trace = nullptr;
        }
        timedFrame();
      }
    }
    int bodySphereMax = 0;
    if (const game::PlayerController* snake = run.snake()) {
      chain = snake->bodySphereList.Count();
      bodySphereMax = snake->bodySphereMax;
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double m : micros) sum += m;
    const double count = static_cast<double>(std::max<std::size_t>(micros.size(), 1));
    nlohmann::json out = {{"mode", mode},
                          {"frames", micros.size()},
                          {"p50_us", Percentile(sorted, 0.50)},
                          {"p99_us", Percentile(sorted, 0.99)},
                          {"max_us", sorted.empty() ? 0.0 : sorted.back()},
                          {"mean_us", sum / count},
                          {"allocations", allocations},
                          {"allocations_per_frame", static_cast<double>(allocations) / count},
                          {"physics_library_allocations", physicsAllocations},
                          {"chain", chain},
                          {"body_sphere_max", bodySphereMax},
                          {"levels", run.levelsCompleted()},
                          {"physics_ticks", engine::services.time.physicsTicks()}};
    std::printf("%s\n", out.dump().c_str());
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "frame: %s\n", e.what());
    return 2;
  }
  return 0;
}
