// The cost of one frame (components, physics steps and sequences; no rendering) and the heap
// allocations it makes, in two kinds of play:
//
//   circling  the snake steers round a circle in the air with its chain full, for as long as
//             the measurement runs (the danger never rises in this scene): every member probes
//             with all five rays, the worst case of the ground probe. Measured after the pool has
//             grown.
//   play      sixteen levels played by the pilot, every frame counted: level transitions, drops,
//             checkpoints and the portal included.
//
//   bench_frame [--mode circling|play] [--frames N] [--content DIR] [--scene CONTENT_PATH]
//
// Prints one JSON object: frame times in microseconds (p50, p99, max, mean) and allocations.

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
#include "engine/services/Services.h"
#include "player/PlayerController.h"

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
  harness::GameRunSettings settings;
  settings.content = harness::FixturesDir();
  std::string scene;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--mode") mode = argv[i + 1];
    else if (arg == "--frames") frames = std::atoi(argv[i + 1]);
    else if (arg == "--content") settings.content = argv[i + 1];
    else if (arg == "--scene") scene = argv[i + 1];
  }
  const bool circling = mode == "circling";
  if (!circling && mode != "play") {
    std::fprintf(stderr, "usage: bench_frame [--mode circling|play] [--frames N] [--content DIR] [--scene PATH]\n");
    return 2;
  }
  settings.scene = !scene.empty() ? scene
                   : circling     ? "robustness/scenes/endless_steering.json"
                                  : "robustness/scenes/fifteen_levels.json";
  if (circling) settings.pilot.circleDegreesPerSecond = 90.0f;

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
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    };
    if (circling) {
      // Until the chain is full and every sphere the pool will hold has been made.
      for (int f = 0; f < 600; ++f) run.RunFrame();
      if (const char* trace = std::getenv("SNAKE_TRACE_ALLOCATIONS")) harness::TraceNextAllocations(std::atoi(trace));
      for (int f = 0; f < frames; ++f) timedFrame();
    } else {
      const int target = 16;
      for (int f = 0; f < target * 3600 && run.levelsCompleted() < target && run.levelsFailed() == 0; ++f) timedFrame();
    }
    if (const game::PlayerController* snake = run.snake()) chain = snake->bodySphereList.Count();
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
                          {"levels", run.levelsCompleted()},
                          {"physics_ticks", engine::services.time.physicsTicks()}};
    std::printf("%s\n", out.dump().c_str());
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "frame: %s\n", e.what());
    return 2;
  }
  return 0;
}
