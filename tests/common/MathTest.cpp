/*
 * Checks the vector, quaternion and smoothing arithmetic against values that can be worked out by
 * hand. Results that must land exactly on an input, such as a clamped blend or a finished move,
 * are compared for equality, and the rest within a tolerance. Rotations are compared by what they
 * do to vectors, and the smoothing tests feed the velocity from one step into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/MathUtil.h"

using namespace snake;

namespace {

// Failures are reported at these lines, not at the caller's.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A positive angle turns counter-clockwise in the xy plane: 90 degrees takes (0, 1, 0) to (-1, 0,
// 0).
TEST(Quat, EulerAboutZTurnsUpTowardsMinusX) {
  for (float a : {0.0f, 30.0f, 90.0f, -90.0f, 180.0f, 247.0f}) {
    const float r = a * std::numbers::pi_v<float> / 180.0f;
    ExpectNear(Quat::Euler(0, 0, a) * Vec3{0, 1, 0}, {-std::sin(r), std::cos(r), 0});
  }
}

TEST(Quat, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 0, 90}, {10, 20, 30}, {350, 45, 270}, {80, 0, 1}};
  for (const Vec3 e : cases) {
    const Quat q = Quat::Euler(e);
    const Quat back = Quat::Euler(q.EulerAngles());
    // Same rotation (the angles themselves may differ by a full turn).
    for (const Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) ExpectNear(q * v, back * v, 1e-4f);
  }
}

TEST(QuatLerp, ClampsNormalisesAndSnapsAtOne) {
  const Quat a = Quat::Identity();
  const Quat b = Quat::Euler(0, 0, 90);
  EXPECT_EQ(Lerp(a, b, 1.0f), b);
  EXPECT_EQ(Lerp(a, b, 5.0f), b);
  // Halfway between two unit quaternions, a normalised blend is exactly the half turn between
  // them, here 45 degrees; at other factors the angle would not be proportional. Without
  // normalising, the length would be about 0.92.
  const Quat mid = Lerp(a, b, 0.5f);
  EXPECT_NEAR(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w, 1.0f, 1e-6f);
  ExpectNear(mid * Vec3{0, 1, 0}, Quat::Euler(0, 0, 45) * Vec3{0, 1, 0});
  const Quat low = Lerp(a, b, -3.0f);
  ExpectNear(low * Vec3{0, 1, 0}, {0, 1, 0});
}

TEST(MoveTowards, StopsExactlyOnTheTarget) {
  const Vec3 target{3, 4, 0};
  EXPECT_EQ(MoveTowards({0, 0, 0}, target, 5.0f), target);   // exactly the distance
  EXPECT_EQ(MoveTowards({0, 0, 0}, target, 50.0f), target);  // farther than needed
  // The distance is zero here, so a step that divided by it would yield NaN.
  EXPECT_EQ(MoveTowards(target, target, -1.0f), target);     // already there
  ExpectNear(MoveTowards({0, 0, 0}, target, 2.5f), {1.5f, 2.0f, 0});
  ExpectNear(MoveTowards({0, 0, 0}, target, -5.0f), {-3, -4, 0});  // a negative step moves away
}

TEST(Vec2, ClampedToLength1) {
  // A vector shorter than 1 keeps its length, here 0.5, and zero must not be divided by its own
  // length.
  EXPECT_EQ((Vec2{0.3f, 0.4f}.ClampedToLength1()), (Vec2{0.3f, 0.4f}));
  EXPECT_EQ((Vec2{0, 0}.ClampedToLength1()), (Vec2{0, 0}));
  const Vec2 long_ = Vec2{30, 40}.ClampedToLength1();
  EXPECT_NEAR(long_.x, 0.6f, 1e-6f);
  EXPECT_NEAR(long_.y, 0.8f, 1e-6f);
}

TEST(NumberLerp, ClampsItsFactor) {
  EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(SmoothDamp, ReachesAStillTargetWithoutOvershoot) {
  // The shortest time is far below one step of 1/60 s, where a careless integration would shoot
  // past the target. The longest fits 40 times into the 600 steps.
  for (float smoothTime : {0.002f, 0.017f, 0.25f}) {
    Vec3 position{0, 0, 0};
    Vec3 velocity{};
    const Vec3 target{0, 10, -3};
    for (int i = 0; i < 600; ++i) {
      position = SmoothDamp(position, target, velocity, smoothTime, 1.0f / 60.0f);
      // The target lies above the start in y and below it in z, so the two bounds cover approach
      // from either side.
      ASSERT_LE(position.y, target.y) << "overshoot at step " << i << " for " << smoothTime;
      ASSERT_GE(position.z, target.z) << "overshoot at step " << i << " for " << smoothTime;
    }
    ExpectNear(position, target, 1e-4f);
  }
}

TEST(SmoothDamp, ZeroElapsedTimeChangesNothing) {
  Vec3 velocity{1, 2, 3};
  const Vec3 current{5, 6, 7};
  // Deriving a velocity by dividing by the elapsed time would break down at zero, so both the
  // position and the velocity must come back untouched.
  EXPECT_EQ(SmoothDamp(current, {0, 0, 0}, velocity, 0.25f, 0.0f), current);
  EXPECT_EQ(velocity, (Vec3{1, 2, 3}));
}

TEST(SmoothDamp, CarriesItsVelocityIntoTheNextStep) {
  Vec3 velocity{0, 20, 0};
  // Already at its target, a start from rest would stay at 0; with speed 20 a critically damped
  // spring gets to roughly 0.29.
  const Vec3 next = SmoothDamp({0, 0, 0}, {0, 0, 0}, velocity, 0.25f, 1.0f / 60.0f);
  EXPECT_GT(next.y, 0.0f);  // sets off with its velocity rather than from rest
}

}  // namespace
