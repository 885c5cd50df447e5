// Many levels of the game in one run, played by the built-in player: memory stays flat once every
// layout has been played, the sphere pool never outgrows the chain, every pose stays finite (the
// snake's every frame, the whole scene twice a second), and the stored level is right at the end,
// on disk as well as in memory. Memory is watched two ways: the heap in use, which grows steadily
// only when something leaks, and the resident size, which may also step up once when a passing
// peak (a long route plan, say) touches new pages.
//
//   bench_soak [--levels N] [--warmup-levels N] [--fixture] [--growth-limit-kib N] [--resident-limit-kib N]
//              [--per-level FILE] [--count-levels N,N,...]
//
// --fixture plays the fifteen-level fixture course with the course pilot instead. Per level it
// also measures the game's own work (this thread's processor time less the built-in player's) per
// physics tick, and the resident size at the level's end: --per-level writes them for every level
// as CSV; the summary gives them for levels 1, 16, 100 and 300. --count-levels, under callgrind
// (scripts/soak --instructions), counts the game's instructions in those levels, one dump each.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "InstructionCount.h"
#include "PoseCheck.h"
#include "ProcessMemory.h"
#include "engine/io/SceneFileError.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/services/Services.h"
#include "player/PlayerController.h"

using namespace snake;

namespace {
namespace fs = std::filesystem;
using engine::services;

struct Options {
  int levels = 300;
  int warmupLevels = 30;  // two rounds of the fifteen layouts
  bool fixture = false;
  std::uint64_t growthLimitKiB = 1024;    // heap in use, after the warm-up
  std::uint64_t residentLimitKiB = 4096;  // resident size, after the warm-up
  std::string perLevelFile;
  std::set<int> countLevels;
};

// The game's own work in one level.
struct LevelCost {
  int level = 0;
  std::uint64_t frames = 0;
  std::uint64_t ticks = 0;
  double gameSeconds = 0.0;       // processor time of the frames, the built-in player's left out
  double playerSeconds = 0.0;     // the built-in player's
  std::uint64_t residentKiB = 0;  // at the level's end
  double MicrosecondsPerTick() const { return ticks ? gameSeconds * 1e6 / static_cast<double>(ticks) : 0.0; }
};

bool ParseLevels(const char* text, std::set<int>& out) {
  std::string item;
  for (const char* c = text;; ++c) {
    if (*c == ',' || *c == '\0') {
      char* end = nullptr;
      const long n = std::strtol(item.c_str(), &end, 10);
      if (item.empty() || *end != '\0' || n < 1) return false;
      out.insert(static_cast<int>(n));
      item.clear();
      if (*c == '\0') return true;
    } else {
      item += *c;
    }
  }
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fixture") {
      o.fixture = true;
      continue;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return false;
    if (arg == "--levels") o.levels = std::atoi(value);
    else if (arg == "--warmup-levels") o.warmupLevels = std::atoi(value);
    else if (arg == "--growth-limit-kib") o.growthLimitKiB = std::strtoull(value, nullptr, 10);
    else if (arg == "--resident-limit-kib") o.residentLimitKiB = std::strtoull(value, nullptr, 10);
    else if (arg == "--per-level") o.perLevelFile = value;
    else if (arg == "--count-levels") {
      if (!ParseLevels(value, o.countLevels)) return false;
    } else return false;
    ++i;
  }
  return o.levels > 0 && o.warmupLevels >= 0 && o.warmupLevels < o.levels;
}

bool SnakeFinite(const game::PlayerController& snake) {
  for (const auto& member : snake.bodySphereList) {
    const Vec3 p = member->transform().position();
    if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return false;
  }
  return true;
}

int StoredLevelOnDisk(const fs::path& file) {
  std::ifstream in(file);
  try {
    return nlohmann::json::parse(in).at("level").get<int>();
  } catch (const std::exception&) {
    return -1;
  }
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "snake-soak-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};
}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: bench_soak [--levels N] [--warmup-levels N] [--fixture] [--growth-limit-kib N] "
                 "[--resident-limit-kib N] [--per-level FILE] [--count-levels N,N,...]\n");
    return 2;
  }
  TempFolder data;
  if (data.path().empty()) {
    std::perror("soak: cannot make a data folder");
    return 1;
  }

  harness::GameRunSettings settings;
  settings.dataDir = data.path();
  settings.autoplay = !options.fixture;
  if (options.fixture) {
    settings.content = harness::FixturesDir();
    settings.scene = "robustness/scenes/fifteen_levels.json";
  }
  std::string failure;
  std::uint64_t baselineBytes = 0;
  std::uint64_t baselineHeap = 0;
  std::uint64_t largestPool = 0;
  int bodySphereMax = 0;
  try {
    harness::GameRun run(settings);
    // Long enough for the slowest level and a few bursts and retries on the way.
    constexpr std::uint64_t kFramesPerLevel = 60 * 600;
    std::vector<LevelCost> costs;
    for (int level = 1; level <= options.levels && failure.empty(); ++level) {
      const int target = run.levelsCompleted() + 1;
      LevelCost cost;
      cost.level = level;
      const bool counted = options.countLevels.count(level) > 0;
      if (counted) harness::count::Begin();
      for (std::uint64_t f = 0; run.levelsCompleted() < target; ++f) {
        if (f == kFramesPerLevel) {
          failure = "level " + std::to_string(level) + " was not completed";
          break;
        }
        const double cpuBefore = harness::ThreadCpuSeconds();
        run.RunFrame();
        const double cpu = harness::ThreadCpuSeconds() - cpuBefore;
        cost.gameSeconds += cpu - run.lastFeedCpuSeconds();
        cost.playerSeconds += run.lastFeedCpuSeconds();
        ++cost.frames;
        cost.ticks += static_cast<std::uint64_t>(run.loop().ticksInLastFrame());
        // The checks are the soak's work, not the game's.
        harness::count::Pause();
        const game::PlayerController* snake = run.snake();
        if (!snake) {
          failure = "the scene has no snake";
          break;
        }
        bodySphereMax = snake->bodySphereMax;
        largestPool = std::max<std::uint64_t>(largestPool, static_cast<std::uint64_t>(snake->pooledSphere.Count()));
        if (snake->pooledSphere.Count() > snake->bodySphereMax) {
          failure = "the sphere pool holds " + std::to_string(snake->pooledSphere.Count()) + " spheres, more than " +
                    std::to_string(snake->bodySphereMax) + " (level " + std::to_string(level) + ")";
        }
        if (!SnakeFinite(*snake))
          failure = "the snake has a pose that is not finite (level " + std::to_string(level) + ")";
        if (f % 30 == 0) {
          if (const std::string bad = harness::FirstNonFinitePose(run.scene()); !bad.empty()) {
            failure = "'" + bad + "' has a pose that is not finite (level " + std::to_string(level) + ")";
          }
        }
        harness::count::Resume();
        if (!failure.empty()) break;
      }
      if (counted) harness::count::End(("level " + std::to_string(level)).c_str());
      cost.residentKiB = harness::ResidentBytes() / 1024;
      costs.push_back(cost);
      if (level == options.warmupLevels) {
        baselineBytes = harness::ResidentBytes();
        baselineHeap = harness::HeapInUseBytes();
      }
      if (level % 25 == 0) {
        std::fprintf(stderr, "soak: %d levels, %.1f MiB resident, %.2f MiB of heap in use, %.0f game seconds\n", level,
                     static_cast<double>(harness::ResidentBytes()) / 1048576.0,
                     static_cast<double>(harness::HeapInUseBytes()) / 1048576.0, services.time.time());
      }
    }
    const std::uint64_t finalBytes = harness::ResidentBytes();
    const std::uint64_t finalHeap = harness::HeapInUseBytes();
    const auto heapGrowthKiB = static_cast<long long>(finalHeap / 1024) - static_cast<long long>(baselineHeap / 1024);
    const int completed = run.levelsCompleted();
    const int stored = services.store.GetInt("level", 1);
    const int onDisk = StoredLevelOnDisk(services.store.file());
    const auto growthKiB = static_cast<long long>(finalBytes / 1024) - static_cast<long long>(baselineBytes / 1024);
    if (failure.empty() && (stored != completed + 1 || onDisk != completed + 1)) {
      failure = "the stored level is " + std::to_string(stored) + " (on disk " + std::to_string(onDisk) + ") after " +
                std::to_string(completed) + " completed levels";
    }
    if (failure.empty() && heapGrowthKiB > static_cast<long long>(options.growthLimitKiB)) {
      failure = "the heap in use grew by " + std::to_string(heapGrowthKiB) + " KiB after the warm-up";
    }
    if (failure.empty() && growthKiB > static_cast<long long>(options.residentLimitKiB)) {
      failure = "resident memory grew by " + std::to_string(growthKiB) + " KiB after the warm-up";
    }
    if (failure.empty() && engine::services.faults.count() != 0) failure = "authoring faults were reported";
    if (!options.perLevelFile.empty()) {
      std::ofstream out(options.perLevelFile);
      out << "level,layout,frames,ticks,game_us_per_tick,player_ms,resident_kib\n";
      for (const LevelCost& c : costs) {
        out << c.level << ',' << (c.level - 1) % 15 + 1 << ',' << c.frames << ',' << c.ticks << ','
            << c.MicrosecondsPerTick() << ',' << c.playerSeconds * 1e3 << ',' << c.residentKiB << '\n';
      }
      if (!out) failure = "cannot write " + options.perLevelFile;
    }
    nlohmann::json perTick = nlohmann::json::object();
    nlohmann::json residentAt = nlohmann::json::object();
    for (const LevelCost& c : costs) {
      if (c.level == 1 || c.level == 16 || c.level == 100 || c.level == 300) {
        perTick[std::to_string(c.level)] = c.MicrosecondsPerTick();
        residentAt[std::to_string(c.level)] = c.residentKiB;
      }
    }
    nlohmann::json summary = {{"levels_completed", completed},
                              {"game_us_per_tick_at", perTick},
                              {"resident_kib_at", residentAt},
                              {"game_seconds", services.time.time()},
                              {"frames", run.loop().frameIndex()},
                              {"resident_after_warmup_kib", baselineBytes / 1024},
                              {"resident_at_end_kib", finalBytes / 1024},
                              {"growth_kib", growthKiB},
                              {"heap_after_warmup_kib", baselineHeap / 1024},
                              {"heap_at_end_kib", finalHeap / 1024},
                              {"heap_growth_kib", heapGrowthKiB},
                              {"levels_failed", run.levelsFailed()},
                              {"largest_pool", largestPool},
                              {"body_sphere_max", bodySphereMax},
                              {"stored_level", stored},
                              {"stored_level_on_disk", onDisk},
                              {"result", failure.empty() ? "ok" : failure}};
    std::printf("%s\n", summary.dump().c_str());
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "soak: %s\n", e.what());
    return 2;
  }
  if (!failure.empty()) std::fprintf(stderr, "soak: FAILED: %s\n", failure.c_str());
  return failure.empty() ? 0 : 1;
}
