// The pointer as the snake reads it: the two drag points, the dead zone, and the release that
// hands the whole snake to its physics body.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerControllerTestAccess.h"
#include "SnakeCourse.h"

using namespace snake;

namespace {
using game::PlayerControllerTestAccess;
using player_test::Near;
using player_test::Settings;
using player_test::SnakeCourse;
using player_test::Visual;

// After a release the body keeps to the play plane but may still turn about Z, so it can tip over.
// Steering freezes that axis too, which leaves the simulation no way to turn it.
constexpr int kReleased =
    engine::RigidBody::kFreezePositionZ | engine::RigidBody::kFreezeRotationX | engine::RigidBody::kFreezeRotationY;
constexpr int kSteering = kReleased | engine::RigidBody::kFreezeRotationZ;

// No tick runs in the press frame, so the frame update alone must set the points. The unchanged
// ray count after ten ticks shows that a physics step inside the dead zone probes no ground.
TEST(TouchInput, ThePressFrameSetsBothPointsWhateverTakeInputSays) {
  for (bool takeInput : {true, false}) {
    SCOPED_TRACE(takeInput ? "taking input" : "not taking input");
    SnakeCourse s(Settings{{"takeInput", takeInput}});
    const std::uint64_t rays = s.physics().raycastCount();
    s.Press({300, 400});
    s.FrameWithoutTick();
    EXPECT_EQ(s.pc().pointA, (Vec2{300, 400}));
    EXPECT_EQ(s.pc().pointB, (Vec2{300, 400}));
    EXPECT_TRUE(s.pc().touchStart);

    s.Ticks(10);  // held still: a drag of (0, 0) never leaves the dead zone
    EXPECT_EQ(s.pc().deadZone, 108);
    EXPECT_EQ(s.chainLength(), 1);
    EXPECT_EQ(s.physics().raycastCount(), rays);
    EXPECT_EQ(s.pc().burstTime, 0.0f);
  }
}

// The limit itself does not count: exactly 108 pixels leaves the snake alone, 108.25 starts it.
// The quarter pixel is exact in binary, so 108.25 * 0.25 = 27.0625 can be compared without a
// tolerance.
TEST(TouchInput, OnlyADragLongerThanTheDeadZoneStartsSteering) {
  struct Case {
    Vec2 drag;
    bool steers;
  };
  // The dead zone of a 1080-pixel screen is 108 pixels.
  const Case cases[] = {
      {{0, 108}, false}, {{0, 108.25f}, true}, {{-108, 0}, false}, {{-108.25f, 0}, true}, {{0, -108}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag (" << c.drag.x << ", " << c.drag.y << ")");
    SnakeCourse s;
    s.StartDrag(c.drag);
    s.FrameWithoutTick();  // the frame update takes the dragged position
    // This spin tells the outcomes apart: a drag start clears it, a drag inside the dead zone
    // leaves it at 2.
    s.rb().SetAngularVelocity({0, 0, 2});
    PlayerControllerTestAccess::PhysicsStep(s.pc());
    if (c.steers) {
      EXPECT_EQ(s.pc().deadZone, 0);
      EXPECT_EQ(s.pc().slideMul, 108.25f * 0.25f);
      EXPECT_EQ(s.rb().constraints, kSteering);
      EXPECT_EQ(s.rb().angularVelocity(), (Vec3{0, 0, 0}));
      EXPECT_GT(s.pc().burstTime, 0.0f);
    } else {
      EXPECT_EQ(s.pc().deadZone, 108);
      EXPECT_EQ(s.pc().slideMul, 0.0f);
      EXPECT_EQ(s.rb().angularVelocity(), (Vec3{0, 0, 2}));
      EXPECT_EQ(s.pc().burstTime, 0.0f);
    }
  }
}

TEST(TouchInput, AReleaseWithNoBodySpheresHandsOnlyTheHeadToTheBody) {
  // With minSphereDis at 100 the six ticks grow no sphere, so prevPos has to fall back on the
  // anchor's position.
  SnakeCourse s(Settings{{"minSphereDis", 100}});
  s.StartDrag({0, 300});
  s.Ticks(6);
  ASSERT_EQ(s.chainLength(), 1);
  ASSERT_GT(s.rb().velocity().y, 1.0f);
  s.rb().SetAngularVelocity({0, 0, 1.5f});

  s.Release();
  s.FrameWithoutTick();
  EXPECT_FALSE(s.pc().touchStart);
  EXPECT_EQ(s.pc().deadZone, 108);
  EXPECT_EQ(s.rb().velocity(), (Vec3{0, 0, 0}));
  EXPECT_EQ(s.rb().angularVelocity(), (Vec3{0, 0, 1.5f})) << "only a drag start stops the spin";
  EXPECT_EQ(s.rb().constraints, kReleased);
  EXPECT_EQ(s.anchor().parent(), &s.body());
  EXPECT_EQ(s.pc().prevPos, s.anchor().position());
}

TEST(TouchInput, AReleaseMakesTheWholeSnakeOneFallingBody) {
  SnakeCourse s;
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return s.chainLength() == 3; }, 40));
  // While steering, the spheres have no parent; the release hangs them on the body. Member 0
  // exists before any sphere does, so the loop starts at 1.
  for (int i = 1; i < s.chainLength(); ++i) ASSERT_EQ(s.pc().bodySphereList[i]->transform().parent(), nullptr);

  s.Release();
  s.FrameWithoutTick();
  for (auto& member : s.pc().bodySphereList) EXPECT_EQ(member->transform().parent(), &s.body());
  EXPECT_EQ(s.pc().prevPos, s.pc().bodySphereList.Last()->transform().position()) << "the newest sphere";
  EXPECT_EQ(s.rb().velocity(), (Vec3{0, 0, 0}));
  EXPECT_EQ(s.rb().constraints, kReleased);

  // Local positions are compared exactly after 120 ticks (2.4 seconds): the members may move only
  // with the body, or the snake would lose its shape in the fall.
  std::vector<Vec3> shape;
  for (auto& member : s.pc().bodySphereList) shape.push_back(member->transform().localPosition());
  const float releasedAt = s.head().position().y;
  s.Ticks(120);
  EXPECT_LT(s.head().position().y, releasedAt - 0.3f) << "it fell";
  EXPECT_LT(s.rb().velocity().Length(), 0.05f) << "and came to rest on the ground";
  EXPECT_EQ(s.chainLength(), 3);
  for (int i = 0; i < s.chainLength(); ++i) {
    EXPECT_EQ(s.pc().bodySphereList[i]->transform().localPosition(), shape[static_cast<size_t>(i)]) << "member " << i;
  }
}

TEST(TouchInput, AReleaseWhileShakingStopsTheShakeButKeepsTheDanger) {
  const float axis = 0.06f;  // the fixture's shake half-width
  SnakeCourse s(Settings{{"burstDuration", 0.1}, {"vibrateDuration", 100}});
  s.StartDrag({0, 300});
  // The flag alone is not enough, since the test needs a sphere that is really displaced. The
  // length check must come before member 1 is read.
  auto shaken = [&] {
    return s.pc().vibrateSpheres && s.chainLength() >= 2 &&
           Visual(*s.pc().bodySphereList[1]).localPosition() != Vec3{0, 0, 0};
  };
  ASSERT_TRUE(s.TicksUntil(shaken, 40));
  for (int i = 1; i < s.chainLength(); ++i) {
    const Vec3 offset = Visual(*s.pc().bodySphereList[i]).localPosition();
    EXPECT_LE(std::fabs(offset.x), axis);
    EXPECT_LE(std::fabs(offset.y), axis);
    EXPECT_EQ(offset.z, 0.0f);
  }
  EXPECT_EQ(s.head().localPosition(), (Vec3{0, 0, 0})) << "the head is never shaken";
  const float burstTime = s.pc().burstTime;
  // One tick of recovery takes off 0.02 * 2.5 / 0.1 = 0.5, so a start above 1 keeps the result
  // clear of zero and the whole step can be checked.
  ASSERT_GT(burstTime, 1.0f);

  s.Release();
  s.FrameWithoutTick();
  EXPECT_FALSE(s.pc().vibrateSpheres);
  EXPECT_EQ(s.pc().vibrateTime, 0.0f);
  for (int i = 1; i < s.chainLength(); ++i) {
    EXPECT_EQ(Visual(*s.pc().bodySphereList[i]).localPosition(), (Vec3{0, 0, 0})) << "member " << i;
  }
  EXPECT_EQ(s.pc().burstTime, burstTime);

  s.Ticks(1);
  EXPECT_NEAR(s.pc().burstTime, burstTime - 0.02f * 2.5f / 0.1f, 1e-5f) << "the colour recovers from there";
}

TEST(TouchInput, AReleaseWhileInputIsOffChangesNothing) {
  SnakeCourse s;
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return s.chainLength() == 3; }, 40));
  // Input goes off in mid-drag, so the release is ignored and the drag stays open. A press is
  // different: its points are set even with input off.
  s.pc().takeInput = false;
  const Vec3 velocity = s.rb().velocity();

  s.Release();
  s.FrameWithoutTick();
  EXPECT_TRUE(s.pc().touchStart);
  EXPECT_EQ(s.pc().deadZone, 0);
  EXPECT_EQ(s.rb().velocity(), velocity);
  EXPECT_EQ(s.rb().constraints, kSteering);
  for (int i = 1; i < s.chainLength(); ++i) EXPECT_EQ(s.pc().bodySphereList[i]->transform().parent(), nullptr);
}

TEST(TouchInput, TheStartUpAndTheReleaseTakeTheDeadZoneFromTheScreenWidth) {
  struct Case {
    int width;
    int deadZone;
  };
  // A tenth of the width, cut to whole pixels: 1079 gives 107 and 9 gives 0. At 9 the dead zone is
  // 0 during the drag as well, so only the wider screens show that the release restores it.
  for (const Case& c : {Case{1080, 108}, Case{1079, 107}, Case{9, 0}}) {
    SCOPED_TRACE(testing::Message() << "screen " << c.width << " pixels wide");
    // The screen is set before the scene is built, so the start-up sees it.
    SnakeCourse s(Settings::object(), [&c](nlohmann::json&) { engine::services.screen.width = c.width; });
    EXPECT_EQ(s.pc().deadZone, c.deadZone) << "at start-up";
    s.StartDrag({0, 300});
    s.Ticks(3);
    ASSERT_EQ(s.pc().deadZone, 0);
    s.Release();
    s.FrameWithoutTick();
    EXPECT_EQ(s.pc().deadZone, c.deadZone) << "after the release";
  }
}

TEST(TouchInput, TheReleasedBodyMayTipOverInThePlayPlaneOnly) {
  SnakeCourse s(Settings::object(), SnakeCourse::SnakeAt(8));
  s.StartDrag({0, 300});
  s.Ticks(20);
  s.Release();
  s.FrameWithoutTick();
  ASSERT_GT(s.head().position().y, 2.0f) << "let go in the air, with nothing to touch in the next step";
  s.rb().SetAngularVelocity({2, 3, 4});
  const Quat before = s.body().rotation();
  s.Ticks(1);
  // Turning about Z leaves the forward axis where it is, so a tilt here could only come from the X
  // or Y spin.
  EXPECT_TRUE(Near(s.body().forward(), before * Vec3{0, 0, 1}, 1e-6f)) << "no spin about X or Y";
  // 4 radians per second for 0.02 seconds is 0.08 radians, about 4.58 degrees; the factor 57.29578
  // converts it for Euler, which takes degrees.
  EXPECT_TRUE(Near(s.body().up(), Quat::Euler(0, 0, 4 * 0.02f * 57.29578f) * (before * Vec3{0, 1, 0}), 1e-4f))
      << "the spin about Z goes on";
  EXPECT_TRUE(Near(s.rb().angularVelocity(), {0, 0, 4}, 0.01f)) << "less a little drag";
}

}  // namespace
