// The physics step while steering: how the head flies in each mode, how it turns, and what a
// drag back onto the press point does.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerControllerTestAccess.h"
#include "SnakeCourse.h"
#include "common/MathUtil.h"

using namespace snake;

namespace {
using game::PlayerControllerTestAccess;
using player_test::Near;
using player_test::Settings;
using player_test::SnakeCourse;

// Rotations q and -q are the same turn.
float TurnDistance(Quat a, Quat b) {
  const float d = std::fabs(Dot(a, b));
  return 1.0f - (d > 1.0f ? 1.0f : d);
}

TEST(Steering, TheHeadTurnsItsUpAxisTowardsTheDrag) {
  struct Case {
    Vec2 drag;
    float rotSpeed;  // with the drag length, t = rotSpeed * 0.02 * length / 4 in the first step
    float angle;     // of the heading, degrees about Z
    Vec2 up;         // where the head's up axis points after the first step
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 200}, 1.0f, 0.0f, {0, 1}},      // t = 1
      {{200, 0}, 1.0f, -90.0f, {1, 0}},    // t = 1: exactly the target
      {{-400, 0}, 1.0f, 90.0f, {-1, 0}},   // t = 2
      {{0, -200}, 1.0f, 180.0f, {0, -1}},  // t = 1
      {{200, 0}, 0.5f, -90.0f, {h, h}},    // t = 0.5: half way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag (" << c.drag.x << ", " << c.drag.y << "), rotSpeed " << c.rotSpeed);
    SnakeCourse s(Settings{{"rotSpeed", c.rotSpeed}});
    s.StartDrag(c.drag);
    s.Ticks(1);  // the frame update takes the drag
    s.Ticks(1);  // the first steering step
    ASSERT_EQ(s.pc().deadZone, 0);
    EXPECT_LT(TurnDistance(s.pc().targetRot, Quat::Euler(0, 0, c.angle)), 1e-6f);
    const Vec3 up = s.anchor().up();
    EXPECT_TRUE(Near(up, {c.up.x, c.up.y, 0}, 1e-5f));
  }
}

TEST(Steering, ATurnFactorOfOneOrMoreTakesTheHeadingAtOnce) {
  for (float slideMul : {50.0f, 51.0f, 500.0f}) {
    SCOPED_TRACE(testing::Message() << "slideMul " << slideMul);
    SnakeCourse s(Settings{{"rotSpeed", 1.0}});
    s.pc().slideMul = slideMul;  // t = 1 * 0.02 * 50 is exactly 1
    PlayerControllerTestAccess::Move(s.pc(), {-1, 0, 0});
    EXPECT_LT(TurnDistance(s.anchor().rotation(), Quat::Euler(0, 0, 90)), 1e-6f);
  }
}

TEST(Steering, TheTurnFactorTakenAtTheDragStartHoldsForTheWholeDrag) {
  // A 200-pixel drag start with rotSpeed 0.5: t = 0.5 * 0.02 * 200 / 4 = 0.5 in every step.
  SnakeCourse s(Settings{{"rotSpeed", 0.5}});
  s.StartDrag({0, 200});
  s.Ticks(2);
  ASSERT_EQ(s.pc().slideMul, 50.0f);

  // Four times as long and to the right: the turn still goes only half way.
  s.MoveTo(SnakeCourse::kPress + Vec2{800, 0});
  s.FrameWithoutTick();
  const Quat from = s.head().rotation();
  PlayerControllerTestAccess::PhysicsStep(s.pc());
  EXPECT_EQ(s.pc().slideMul, 50.0f);
  EXPECT_LT(TurnDistance(s.anchor().rotation(), Lerp(from, Quat::Euler(0, 0, -90), 0.5f)), 1e-6f);
}

TEST(Steering, TheSteeredBodyCannotTurn) {
  SnakeCourse s(Settings{{"bodySphereMax", 1}}, SnakeCourse::SnakeAt(8));
  s.StartDrag({0, 300});
  // In the air nothing but the simulation turns the body.
  ASSERT_TRUE(s.TicksUntil([&] { return s.pc().activeHead == &s.head(); }, 60));
  const Quat rotation = s.body().rotation();
  s.rb().SetAngularVelocity({1, 2, 5});
  s.Ticks(1);
  ASSERT_EQ(s.pc().activeHead, &s.head()) << "still in the air";
  EXPECT_LT(TurnDistance(s.body().rotation(), rotation), 1e-7f);
  EXPECT_EQ(s.rb().angularVelocity(), (Vec3{0, 0, 0}));
}

TEST(Steering, GroundedSteeringReplacesTheBodyVelocityInThePlayPlane) {
  SnakeCourse s;
  s.StartDrag({120, 160});
  s.Ticks(2);
  ASSERT_EQ(s.pc().activeHead, &s.body());
  s.rb().SetVelocity({3, -2, 4});
  PlayerControllerTestAccess::PhysicsStep(s.pc());
  const Vec3 v = s.rb().velocity();
  EXPECT_NEAR(v.x, 0.6f * 6.0f, 1e-5f);
  EXPECT_NEAR(v.y, 0.8f * 6.0f, 1e-5f);
  EXPECT_EQ(v.z, 0.0f);
}

TEST(Steering, TheFlightSpeedDoesNotFollowTheDragLengthAboveOnePixel) {
  struct Case {
    Vec2 drag;  // after the drag start
    float speed;
  };
  for (const Case& c : {Case{{0, 150}, 6.0f}, Case{{0, 900}, 6.0f}, Case{{0, 0.5f}, 3.0f}}) {
    SCOPED_TRACE(testing::Message() << "drag of " << c.drag.y << " pixels");
    SnakeCourse s;
    s.StartDrag({0, 300});
    s.Ticks(3);
    s.MoveTo(SnakeCourse::kPress + c.drag);
    s.FrameWithoutTick();
    PlayerControllerTestAccess::PhysicsStep(s.pc());
    EXPECT_NEAR(s.rb().velocity().y, c.speed, 1e-5f);
  }
}

TEST(Steering, AirborneFlightMovesTheHeadAnchorItself) {
  struct Case {
    float minSphereDis;
    int bodySphereMax;
    bool spheres;
    const char* what;
  };
  const Case cases[] = {{100.0f, 12, false, "no body spheres"}, {0.5f, 3, true, "body spheres hanging on the body"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Well away from the portal and the checkpoint.
    SnakeCourse s(Settings{{"minSphereDis", c.minSphereDis}, {"bodySphereMax", c.bodySphereMax}},
                  SnakeCourse::SnakeAt(8));
    s.StartDrag({180, 240});
    // Airborne, and the newest sphere (if any) dropped in this very step: none is due in the next.
    int clicks = 0;
    auto airborneAfterADrop = [&] {
      const bool dropped = s.click().playCount() != clicks;
      clicks = s.click().playCount();
      return s.pc().activeHead == &s.head() && (!c.spheres || dropped);
    };
    ASSERT_TRUE(s.TicksUntil(airborneAfterADrop, 100));
    const int chain = s.chainLength();
    const Vec3 anchor = s.anchor().position();
    const Vec3 velocity = s.rb().velocity();
    const Vec3 prevPos = s.pc().prevPos;

    PlayerControllerTestAccess::PhysicsStep(s.pc());
    ASSERT_EQ(s.chainLength(), chain);
    EXPECT_TRUE(Near(s.anchor().position(), anchor + Vec3{0.6f, 0.8f, 0} * (0.02f * 6.0f), 1e-5f));
    EXPECT_EQ(s.rb().velocity(), velocity) << "the body is left to the simulation";
    ASSERT_EQ(chain > 1, c.spheres);
    if (!c.spheres) {
      EXPECT_EQ(s.pc().prevPos, prevPos);
    } else {
      EXPECT_EQ(s.pc().prevPos, s.pc().bodySphereList.Last()->transform().position()) << "follows the newest sphere";
    }
  }
}

TEST(Steering, ADragBackOntoThePressPointDoesNothing) {
  SnakeCourse s(Settings{{"burstDuration", 1.0}});
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return s.chainLength() == 2; }, 40));
  s.MoveTo(SnakeCourse::kPress);
  s.Ticks(1);  // this frame's update takes the pointer back; its tick still steered
  const std::uint64_t rays = s.physics().raycastCount();
  const float burstTime = s.pc().burstTime;
  const Vec3 prevPos = s.pc().prevPos;
  const Quat heading = s.anchor().rotation();
  const int clicks = s.click().playCount();

  s.Ticks(10);
  EXPECT_EQ(s.physics().raycastCount(), rays) << "no ground probe";
  EXPECT_EQ(s.pc().burstTime, burstTime) << "neither build-up nor recovery";
  EXPECT_EQ(s.pc().prevPos, prevPos);
  EXPECT_EQ(s.chainLength(), 2);
  EXPECT_EQ(s.click().playCount(), clicks);
  EXPECT_LT(TurnDistance(s.anchor().rotation(), heading), 1e-6f) << "no turn";
  EXPECT_TRUE(s.pc().touchStart);
  EXPECT_EQ(s.pc().deadZone, 0);
}

TEST(Steering, ADragStartFreesTheSpheresWhereTheyAreAndStopsTheSpin) {
  SnakeCourse s;
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return s.chainLength() == 3; }, 40));
  s.Release();
  s.Ticks(90);  // fallen, landed, and perhaps tipped
  ASSERT_EQ(s.pc().deadZone, 108);
  for (int i = 1; i < s.chainLength(); ++i) ASSERT_EQ(s.pc().bodySphereList[i]->transform().parent(), &s.body());

  s.StartDrag({0, 200});
  s.FrameWithoutTick();
  std::vector<Vec3> where;
  for (auto& member : s.pc().bodySphereList) where.push_back(member->transform().position());
  s.rb().SetAngularVelocity({0, 0, -3});
  PlayerControllerTestAccess::PhysicsStep(s.pc());
  EXPECT_EQ(s.rb().angularVelocity(), (Vec3{0, 0, 0}));
  EXPECT_EQ(s.pc().slideMul, 200.0f * 0.25f);
  for (int i = 1; i < s.chainLength(); ++i) {
    const engine::Transform& sphere = s.pc().bodySphereList[i]->transform();
    EXPECT_EQ(sphere.parent(), nullptr);
    EXPECT_TRUE(Near(sphere.position(), where[static_cast<size_t>(i)], 1e-5f)) << "member " << i;
  }
}

}  // namespace
