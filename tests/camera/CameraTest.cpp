/*
 * Drives the follow and shake behaviours inside a scene stepped frame by frame and checks where
 * the camera transform ends up. The follow tests share one rig builder, whose resting point is the
 * target's position plus the offset, and measure the glide to it through position and stored
 * velocity. The shake tests first run a frame, so that the rest position has been taken from the
 * local position, and then call the shake directly. Random offsets are checked by replaying the
 * same seed in a second generator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestContext.h"
#include "camera/CameraFollow.h"
#include "camera/detail/CameraShake.h"
#include "engine/services/Services.h"
#include "engine/time/Random.h"

using namespace snake;

namespace {
using game::CameraFollow;
using game::CameraShake;
using testing_support::SceneTestContext;

// Non-owning pointers into the scene of the context that built them, so a rig must not be used
// after that context is gone.
struct Rig {
  engine::SceneObject* target;
  CameraFollow* follow;
};

// The numbers fix the resting point at (0, 10, 0) + (0, 2, -10) = (0, 12, -10), which the tests
// below rely on. The rig keeps its starting position, so its climb in y is the motion they watch.
Rig MakeRig(SceneTestContext& ctx, float smoothSpeed) {
  auto& target = ctx.Create("Target");
  target.transform().SetPosition({0, 10, 0});
  auto& rig = ctx.Create("Rig");
  auto& follow = rig.AddComponent<CameraFollow>();
  follow.target = &target.transform();
  follow.smoothSpeed = smoothSpeed;
  follow.offset = {0, 2, -10};
  return {&target, &follow};
}

TEST(CameraFollow, ReachesAStillTargetWithoutOvershootAndRestsAtTargetPlusOffset) {
  for (float smoothSpeed : {0.125f, 1.0f, 15.0f}) {
    SceneTestContext ctx;
    Rig rig = MakeRig(ctx, smoothSpeed);
    EXPECT_EQ(CameraFollow::ins, rig.follow);
    float lastY = 0.0f;
    // With smoothSpeed 15, the slowest case, 600 frames are 40 smooth times, so practically
    // nothing of the way is left. The small slack in both bounds allows for float rounding, not
    // for a real overshoot.
    for (int i = 0; i < 600; ++i) {
      ctx.RunFrame();
      const float y = rig.follow->transform().position().y;
      ASSERT_LE(y, 12.0f + 1e-5f) << "overshoot with smoothSpeed " << smoothSpeed;
      ASSERT_GE(y, lastY - 1e-5f) << "moved back with smoothSpeed " << smoothSpeed;
      lastY = y;
    }
    const Vec3 p = rig.follow->transform().position();
    EXPECT_NEAR(p.y, 12.0f, 1e-3f);
    EXPECT_NEAR(p.z, -10.0f, 1e-3f);
  }
}

// How much of the way to target + offset is left after `frames` frames of `frameTime` from rest.
float LeftAfter(float smoothSpeed, float frameTime, int frames) {
  SceneTestContext ctx;
  Rig rig = MakeRig(ctx, smoothSpeed);
  const Vec3 desired = rig.target->transform().position() + rig.follow->offset;
  const float start = Distance(rig.follow->transform().position(), desired);
  ctx.RunFrames(frames, frameTime);
  return Distance(rig.follow->transform().position(), desired) / start;
}

TEST(CameraFollow, TheSmoothTimeIsSmoothSpeedFrameTimesSoEveryFrameRateTakesTheSameSteps) {
  // smoothSpeed 15: T is 15 frame times, and a critically damped spring from rest has
  // (1 + 2) e^-2 of its way left after T (its rate 2 / T).
  const float expected = 3.0f * std::exp(-2.0f);
  const float at60 = LeftAfter(15.0f, 1.0f / 60.0f, 15);
  // 3 e^-2 is about 0.406. The 0.01 leaves room for a damping step that only approximates the
  // exponential, while the frame rates are compared with each other far more tightly.
  EXPECT_NEAR(at60, expected, 0.01f);
  for (float frameTime : {1.0f / 30.0f, 1.0f / 120.0f}) {
    SCOPED_TRACE(testing::Message() << 1.0f / frameTime << " frames a second");
    EXPECT_NEAR(LeftAfter(15.0f, frameTime, 15), at60, 1e-4f);
  }
}

TEST(CameraFollow, ARetargetKeepsTheVelocity) {
  SceneTestContext ctx;
  Rig rig = MakeRig(ctx, 15.0f);
  // Ten of the 15 frames in a smooth time leave the camera still well under way, so there is a
  // velocity to keep.
  ctx.RunFrames(10);  // gliding up
  const Vec3 velocity = rig.follow->vel;
  ASSERT_GT(velocity.y, 0.0f);
  auto& other = ctx.Create("Other");  // a new target below the camera
  // With the offset added, the new resting point lies 18 below the camera. A follow that dropped
  // its velocity would therefore sink in the very next frame.
  other.transform().SetPosition(rig.follow->transform().position() - Vec3{0, 20, 0});
  rig.follow->target = &other.transform();
  const float before = rig.follow->transform().position().y;
  ctx.RunFrame();
  EXPECT_GT(rig.follow->transform().position().y, before) << "sets off with its previous velocity";
}

TEST(CameraFollow, AZeroDeltaTimeMovesNothing) {
  SceneTestContext ctx;
  Rig rig = MakeRig(ctx, 1.0f);
  // Three frames first give the camera a non-zero velocity, so the check can tell a kept velocity
  // from a cleared one. The smooth time scales with the frame time, so both are zero in the frame
  // that follows.
  ctx.RunFrames(3);
  const Vec3 p = rig.follow->transform().position();
  const Vec3 v = rig.follow->vel;
  ctx.RunFrame(0.0f);
  EXPECT_EQ(rig.follow->transform().position(), p);
  EXPECT_EQ(rig.follow->vel, v);
}

TEST(CameraFollow, AMissingTargetLeavesTheCameraWhereItIs) {
  SceneTestContext ctx;
  auto& rig = ctx.Create("Rig");
  rig.transform().SetPosition({1, 2, 3});
  rig.AddComponent<CameraFollow>();
  // Keeps anything the frames print to stderr out of the test log; the text is dropped and nothing
  // is asserted about it.
  testing::internal::CaptureStderr();
  ctx.RunFrames(2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(rig.transform().position(), (Vec3{1, 2, 3}));
}

TEST(CameraShake, JittersAroundItsRestPositionWithinItsAxes) {
  SceneTestContext ctx;
  auto& rig = ctx.Create("Rig");
  auto& cam = ctx.Create("Camera", &rig);
  cam.transform().SetLocalPosition({0, 1, -10});
  auto& shake = cam.AddComponent<CameraShake>();
  shake.axisShake = {0.2f, 0.1f, 0.0f};
  ctx.RunFrame();
  EXPECT_EQ(CameraShake::ins, &shake);
  EXPECT_EQ(shake.startPos, (Vec3{0, 1, -10}));
  bool moved = false;
  for (int i = 0; i < 50; ++i) {
    shake.ShakeCamera();
    const Vec3 d = cam.transform().localPosition() - shake.startPos;
    ASSERT_LE(std::fabs(d.x), 0.2f);
    ASSERT_LE(std::fabs(d.y), 0.1f);
    ASSERT_EQ(d.z, 0.0f);
    moved = moved || d.x != 0.0f;
  }
  EXPECT_TRUE(moved);
}

TEST(CameraShake, DrawsItsOffsetsForXThenYThenZ) {
  SceneTestContext ctx;
  auto& cam = ctx.Create("Camera");
  cam.transform().SetLocalPosition({0, 1, -10});
  auto& shake = cam.AddComponent<CameraShake>();
  shake.axisShake = {0.1f, 0.2f, 0.3f};
  ctx.RunFrame();
  engine::services.random.Seed(77);
  // Seeding comes after the frame, so a draw made during that frame cannot shift the sequence
  // being compared.
  shake.ShakeCamera();
  engine::Random same(77);
  const float dx = same.Range(-0.1f, 0.1f);
  const float dy = same.Range(-0.2f, 0.2f);
  const float dz = same.Range(-0.3f, 0.3f);
  EXPECT_EQ(cam.transform().localPosition(), (shake.startPos + Vec3{dx, dy, dz}));
}

TEST(CameraShake, ZeroAxesPutTheObjectExactlyOnItsRestPosition) {
  SceneTestContext ctx;
  auto& cam = ctx.Create("Camera");
  cam.transform().SetLocalPosition({0.1f, 1.7f, -10.3f});
  auto& shake = cam.AddComponent<CameraShake>();
  ctx.RunFrame();
  // Moves the object away from its rest position first: a shake that added its offset to the
  // current position would leave it at (5, 5, 5).
  cam.transform().SetLocalPosition({5, 5, 5});
  shake.ShakeCamera();
  EXPECT_EQ(cam.transform().localPosition(), (Vec3{0.1f, 1.7f, -10.3f}));
}

}  // namespace
