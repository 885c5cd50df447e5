// The heat gauge: its column fills with the snake's danger build-up, and while the snake vibrates
// it is full, shakes and pulses, and shows its warning mark; letting go stops all that at once.

#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"
#include "engine/services/Services.h"
#include "engine/ui/RectLayout.h"
#include "game/HeatGauge.h"
#include "player/PlayerController.h"
#include "widgets/RoundedRect.h"

using namespace snake;

namespace {
using content_test::GameRun;
using engine::services;

// Clamping turns -0.3 into 0 and 1.2 into 1. The last case shows that vibrating wins over the
// build-up: 0.3 reads as 1.
TEST(HeatGauge, TheHeatIsTheBuildUpClampedAndFullWhileVibrating) {
  struct Case {
    float burstTime;
    bool vibrating;
    float heat;
  } const cases[] = {
      {-0.3f, false, 0.0f}, {0.0f, false, 0.0f}, {0.5f, false, 0.5f}, {1.2f, false, 1.0f}, {0.3f, true, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.burstTime) + (c.vibrating ? " vibrating" : ""));
    game::PlayerController snake;
    snake.burstTime = c.burstTime;
    snake.vibrateSpheres = c.vibrating;
    EXPECT_EQ(game::HeatGauge::Heat(snake), c.heat);
  }
}

class HeatGaugeRun : public ::testing::Test {
 protected:
  // The tap leaves the start screen, so each test begins in play. The resting position is taken
  // after that, as the reference for the shake.
  void SetUp() override {
    run.Frames(2);
    run.Tap({540, 300});
    run.Frames(3);
    rest = gauge().anchoredPosition;
  }
  game::PlayerController& snake() { return *run.Find("Snake/HeadAnchor/Head").GetComponent<game::PlayerController>(); }
  engine::RectLayout& gauge() { return *run.Find("UI/GameScreen/Heat").GetComponent<engine::RectLayout>(); }
  float column() { return run.Find("UI/GameScreen/Heat/Tube/Column").GetComponent<game::RoundedRect>()->fillAmount(); }
  bool warning() { return run.Find("UI/GameScreen/Heat/Bulb/Core/Warning").activeInHierarchy(); }
  // The press gets a frame of its own so that the move counts as a drag from there. The finger
  // stays down, and the move is first seen in the next frame the caller runs.
  void Steer() {
    services.pointer.Press({540, 300});
    run.Frames(1);
    services.pointer.MoveTo({540, 700});
  }

  GameRun run;
  Vec2 rest{};
};

TEST_F(HeatGaugeRun, TheColumnFollowsTheBuildUpWithoutAWarning) {
  EXPECT_EQ(column(), 0.0f);
  Steer();
  run.Frames(120);  // two seconds of a four-second build-up
  // 2 s of 4 s is 0.5. The tolerance of 0.03 stands for 0.12 s, about seven frames, which covers a
  // slightly late start of the build-up.
  EXPECT_NEAR(snake().burstTime, 0.5f, 0.03f);
  EXPECT_EQ(column(), snake().burstTime);
  EXPECT_FALSE(warning());
  EXPECT_EQ(gauge().anchoredPosition, rest);
}

TEST_F(HeatGaugeRun, AVibratingSnakeShakesTheFullGaugeUntilTheFingerLifts) {
  Steer();
  // 300 frames are five seconds, one more than the build-up takes.
  ASSERT_TRUE(run.RunUntil([&] { return snake().vibrateSpheres; }, 300));
  run.Frames(1);
  EXPECT_EQ(column(), 1.0f);
  EXPECT_TRUE(warning());
  // Gathered over ten frames, because in a single frame a shaking gauge may be passing through its
  // resting place or its normal size.
  bool moved = false;
  bool grew = false;
  for (int i = 0; i < 10; ++i, run.Frames(1)) {
    moved = moved || !(gauge().anchoredPosition == rest);
    grew = grew || gauge().transform().localScale().x > 1.0f;
  }
  EXPECT_TRUE(moved) << "the gauge shakes";
  EXPECT_TRUE(grew) << "and pulses";

  services.pointer.Release();
  // One frame must be enough to put the position and scale back exactly; the column may take
  // longer, so it is checked later.
  run.Frames(1);
  EXPECT_FALSE(warning());
  EXPECT_EQ(gauge().anchoredPosition, rest);
  EXPECT_EQ(gauge().transform().localScale().x, 1.0f);
  run.Frames(30);
  EXPECT_LT(column(), 1.0f) << "the column falls as the snake cools";
}

}  // namespace
