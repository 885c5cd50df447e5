// Input and timing a real device and a real machine produce at their worst: pointer positions far
// outside the window, a frame that took ten seconds, focus lost in the middle of a drag, and ten
// thousand random pointer events over several levels. The game keeps running: poses stay finite,
// nothing is reported as broken, and the pilot can still finish levels afterwards.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "GameRun.h"
#include "LevelPlay.h"
#include "PoseCheck.h"
#include "engine/platform/PointerDevice.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/services/Services.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace snake::robustness {
namespace {
using engine::services;
using testing_support::TempDir;

harness::GameRunSettings Course(const std::filesystem::path& dataDir = {}) {
  harness::GameRunSettings settings;
  settings.content = harness::FixturesDir();
  settings.scene = "robustness/scenes/fifteen_levels.json";
  settings.dataDir = dataDir;
  return settings;
}

// Runs frames and stops at the first pose that is no longer finite; returns its path.
std::string RunChecked(harness::GameRun& run, int frames, float frameTime = harness::GameRun::kFrameTime) {
  for (int f = 0; f < frames; ++f) {
    run.RunFrame(frameTime);
    if (std::string bad = harness::FirstNonFinitePose(run.scene()); !bad.empty()) return bad;
    const game::PlayerController* snake = run.snake();
    if (snake && snake->pooledSphere.Count() > snake->bodySphereMax) return "the sphere pool";
  }
  return {};
}

float HeadHeight(const harness::GameRun& run) {
  return run.snake()->transform().position().y;
}

struct FarPoint {
  const char* name;
  Vec2 at;
};

class PointerFarOutsideTheWindow : public testing::TestWithParam<FarPoint> {};

TEST_P(PointerFarOutsideTheWindow, SteersWithFinitePosesAndTheLevelCanStillBeFinished) {
  harness::GameRun run(Course());
  const Vec2 centre{540, 960};
  int frame = 0;
  run.SetPointerFeed([&](engine::Pointer& pointer) {
    if (frame == 0) pointer.Press(centre);
    else if (frame < 90) pointer.MoveTo(GetParam().at);
    else if (frame == 90) pointer.Release();
    ++frame;
  });
  EXPECT_EQ(RunChecked(run, 200), "");
  EXPECT_EQ(engine::services.faults.count(), 0);

  run.SetPointerFeed(nullptr);
  EXPECT_TRUE(run.RunLevels(1, 3600)) << "the pilot could not finish the level afterwards";
}

INSTANTIATE_TEST_SUITE_P(Points, PointerFarOutsideTheWindow,
                         testing::Values(FarPoint{"FarBelowLeft", {-1e9f, -1e9f}},
                                         FarPoint{"FarAboveRight", {1e9f, 1e9f}}, FarPoint{"FarAboveOnly", {540, 1e9f}},
                                         FarPoint{"BeyondAnyScreen", {-1e30f, 1e30f}}),
                         [](const testing::TestParamInfo<FarPoint>& param) { return std::string(param.param.name); });

TEST(FrameHitch, TenSecondsRunOnlyTheCappedTimeAndPlayGoesOn) {
  harness::GameRun run(Course());
  ASSERT_EQ(RunChecked(run, 60), "");  // the pilot is steering by now
  const double before = services.time.time();
  run.RunFrame(10.0f);
  EXPECT_NEAR(services.time.time() - before, engine::Time::kMaximumDeltaTime, 1e-6);
  const int maximumTicks = static_cast<int>(std::ceil(engine::Time::kMaximumDeltaTime / engine::Time::kFixedDeltaTime));
  EXPECT_LE(run.loop().ticksInLastFrame(), maximumTicks);
  EXPECT_EQ(harness::FirstNonFinitePose(run.scene()), "");
  EXPECT_TRUE(run.RunLevels(2, 2 * 3600));
  EXPECT_EQ(engine::services.faults.count(), 0);
}

TEST(FrameHitch, HitchesInTheMiddleOfALevelTransitionStillEndIt) {
  harness::GameRun run(Course());
  ASSERT_TRUE(run.RunLevels(1, 3600));
  // The transition's waits are under way: three hitches carry it a second onwards.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(RunChecked(run, 1, 10.0f), "");
  EXPECT_TRUE(run.RunLevels(1, 3600)) << "the next level was never played through";
  EXPECT_EQ(engine::services.faults.count(), 0);
}

TEST(FocusLost, InTheMiddleOfADragStopsTheSteeringAndLetsTheSnakeCool) {
  harness::GameRun run(Course());
  engine::PointerDevice device(services.pointer);
  run.SetPointerFeed([](engine::Pointer&) {});  // the device feeds it between frames
  device.MouseDown({540, 960});
  run.RunFrame();
  device.MouseMove({540, 1400});
  ASSERT_EQ(RunChecked(run, 40), "");
  game::PlayerController& snake = *run.snake();
  ASSERT_TRUE(snake.touchStart);
  const float heatAtLoss = snake.burstTime;
  ASSERT_GT(heatAtLoss, 0.0f) << "the drag never steered";

  device.Cancel();
  run.RunFrame();
  EXPECT_TRUE(services.pointer.releasedThisFrame());
  EXPECT_FALSE(snake.touchStart);
  const float heightAtLoss = HeadHeight(run);
  device.MouseMove({540, 1900});  // the mouse comes back without a press: nothing steers
  ASSERT_EQ(RunChecked(run, 60), "");
  EXPECT_FALSE(snake.touchStart);
  EXPECT_LT(snake.burstTime, heatAtLoss) << "the snake did not cool down";
  EXPECT_LE(HeadHeight(run), heightAtLoss + 0.01f) << "the snake kept climbing without a finger";
}

// Random presses, moves and releases, inside and far outside the window.
class Monkey {
 public:
  explicit Monkey(std::uint32_t seed) : random_(seed) {}
  int events() const { return events_; }

  void Feed(engine::Pointer& pointer) {
    std::uniform_int_distribution<int> count(0, 3);
    for (int n = count(random_); n > 0; --n) {
      ++events_;
      switch (std::uniform_int_distribution<int>(0, 5)(random_)) {
        case 0:
          pointer.Press(Point());
          break;
        case 1:
          pointer.Release();
          break;
        default:
          pointer.MoveTo(Point());
          break;
      }
    }
  }

 private:
  Vec2 Point() {
    if (std::uniform_int_distribution<int>(0, 9)(random_) == 0) {
      std::uniform_real_distribution<float> far(-1e7f, 1e7f);
      return {far(random_), far(random_)};
    }
    std::uniform_real_distribution<float> x(0.0f, 1080.0f);
    std::uniform_real_distribution<float> y(0.0f, 1920.0f);
    return {x(random_), y(random_)};
  }

  std::mt19937 random_;
  int events_ = 0;
};

TEST(MonkeyRun, TenThousandRandomPointerEventsOverSeveralLevelsBreakNothing) {
  constexpr int kEventsPerLevel = 2500;
  int total = 0;
  for (const int level : {1, 4, 8, 13}) {
    SCOPED_TRACE("stored level " + std::to_string(level));
    TempDir dir;
    WriteFile(dir.path() / "progress.json", "{\"level\": " + std::to_string(level) + "}\n");
    harness::GameRun run(Course(dir.path()));
    Monkey monkey(static_cast<std::uint32_t>(level));
    run.SetPointerFeed([&](engine::Pointer& pointer) { monkey.Feed(pointer); });
    std::string bad;
    while (monkey.events() < kEventsPerLevel && bad.empty()) bad = RunChecked(run, 1);
    ASSERT_EQ(bad, "") << "after " << monkey.events() << " events";
    total += monkey.events();
    EXPECT_EQ(engine::services.faults.count(), 0);

    // Whatever state the monkey left, the game goes on: a burst snake's game-over screen
    // reloads the scene, and the pilot plays a level through.
    run.SetPointerFeed(nullptr);
    services.pointer.Release();
    if (game::GameManager::ins && game::GameManager::ins->gameOverScreen->activeInHierarchy()) {
      game::GameManager::ins->LoadScene();
      run.RunFrame();
    }
    const int completedBefore = run.levelsCompleted();
    EXPECT_TRUE(run.RunLevels(1, 3600)) << "the pilot could not finish a level after the monkey";
    EXPECT_GT(run.levelsCompleted(), completedBefore);
    EXPECT_GE(LevelOnDisk(dir.path()), level + 1);
  }
  EXPECT_GE(total, 4 * kEventsPerLevel);
}

}  // namespace
}  // namespace snake::robustness
