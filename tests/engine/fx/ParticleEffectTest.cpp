/*
 * Checks particle effects from burst and rain through motion, colour and expiry. Each effect test
 * builds its own scene, takes the effect from MakeEffect or a scene file, sets public fields and
 * then calls Play. Time moves in two ways: RunFrames steps the whole scene in sixtieths of a
 * second, while Simulate advances the one effect by a given number of seconds. The expected values
 * follow from those times, the ranges set and the object's position at (1, 2, 0).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/ParticleEffect.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::ParticleEffect;
using testing_support::SceneTestContext;

// A burst effect at (1, 2, 0) with fixed ranges unless a test widens them.
ParticleEffect& MakeEffect(SceneTestContext& ctx) {
  auto& object = ctx.Create("Burst");
  object.transform().SetPosition({1, 2, 0});
  auto& fx = object.AddComponent<ParticleEffect>();
  fx.burstCount = 25;
  fx.speedRange = {3, 6};
  // Ten seconds outlasts the longest run here, one second, so no particle expires unless a test
  // shortens this.
  fx.lifetimeRange = {10, 10};
  return fx;
}

// 1 when two rotations are the same.
float Sameness(Quat a, Quat b) {
  // A quaternion and its negative are the same rotation, with dot products of opposite sign, hence
  // the absolute value.
  return std::fabs(Dot(a, b));
}

TEST(Particle, TurnsAtItsAngularVelocityForItsAge) {
  engine::Particle p;
  p.birthRotation = Quat::AngleAxis(30.0f, {0, 0, 1});
  p.angularVelocity = {0, 0, 90};
  EXPECT_NEAR(Sameness(p.Rotation(), p.birthRotation), 1.0f, 1e-6f);
  p.age = 1.0f;
  // 30 degrees at birth plus 90 degrees a second for one second is 120.
  EXPECT_NEAR(Sameness(p.Rotation(), Quat::AngleAxis(120.0f, {0, 0, 1})), 1.0f, 1e-6f);
  // Without a spin there is no axis to turn about, so the birth rotation must come back unchanged
  // even at age 1.
  p.angularVelocity = {};
  EXPECT_NEAR(Sameness(p.Rotation(), p.birthRotation), 1.0f, 1e-6f);
}

TEST(ParticleEffect, BurstEmitsItsCountFromTheObjectWithinTheSpeedRange) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  ASSERT_EQ(25u, fx.particles().size());
  EXPECT_TRUE(fx.isPlaying());
  for (const auto& p : fx.particles()) {
    EXPECT_EQ((Vec3{1, 2, 0}), p.position);
    EXPECT_GE(p.velocity.Length(), 3.0f - 1e-4f);
    EXPECT_LE(p.velocity.Length(), 6.0f + 1e-4f);
    EXPECT_EQ(0.0f, p.age);
  }
}

TEST(ParticleEffect, SpreadKeepsTheBurstInsideItsCone) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  fx.direction = {1, 0, 0};
  fx.spread = 30.0f;
  fx.burstCount = 200;
  fx.Play();
  for (const auto& p : fx.particles()) {
    const float cosine = Dot(p.velocity.Normalized(), Vec3{1, 0, 0});
    // The spread is measured from the direction to the cone's side: within 30 degrees, the cosine
    // is at least about 0.866.
    EXPECT_GE(cosine, std::cos(30.0f * 3.14159265f / 180.0f) - 1e-4f);
  }
}

TEST(ParticleEffect, ThePoolCapsTheLiveParticles) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  fx.maxParticles = 10;
  fx.Play();
  fx.Play();
  // Two bursts of 25 ask for 50 particles, and the pool still holds 10.
  EXPECT_EQ(10u, fx.particles().size());
}

TEST(ParticleEffect, ParticlesFallUnderScaledGravityWithGameTime) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  fx.speedRange = {0, 0};
  fx.gravityFactor = 2.0f;
  fx.burstCount = 3;
  fx.Play();
  ctx.RunFrames(60);  // one second of game time
  for (const auto& p : fx.particles()) {
    EXPECT_NEAR(1.0f, p.position.x, 1e-4f);
    // Gravity is 2 * 9.81 = 19.62, so one second drops a particle 9.81, from y = 2 to -7.81. The
    // tolerance is tight enough to tell the exact path from one that adds the full new velocity
    // each frame, which would be about 0.16 too low after 60 steps.
    EXPECT_NEAR(2.0f - 0.5f * 9.81f * 2.0f, p.position.y, 1e-3f);
    EXPECT_NEAR(-9.81f * 2.0f, p.velocity.y, 1e-3f);
    EXPECT_NEAR(1.0f, p.age, 1e-4f);
  }
}

TEST(ParticleEffect, ParticlesExpireAtTheirLifetime) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  fx.lifetimeRange = {0.5f, 1.0f};
  fx.Play();
  // The three steps reach 0.45, 0.75 and 1.05 s: before the shortest lifetime, inside the range,
  // and past the longest.
  fx.Simulate(0.45f);
  EXPECT_EQ(25u, fx.particles().size());
  fx.Simulate(0.3f);
  for (const auto& p : fx.particles()) EXPECT_GT(p.lifetime, p.age);
  EXPECT_LT(fx.particles().size(), 25u);
  fx.Simulate(0.3f);
  EXPECT_TRUE(fx.particles().empty());
  EXPECT_FALSE(fx.isPlaying());
}

TEST(ParticleEffect, ColourAndSizeFollowTheParticleLife) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  fx.lifetimeRange = {2, 2};
  fx.sizeRange = {0.4f, 0.4f};
  fx.endSize = 0.0f;
  fx.colors = {ColorF{1, 0, 0, 1}};
  fx.colorOverLife = engine::Gradient({}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
  fx.Play();
  // Half a second of a two-second life is a quarter of it: alpha falls from 1 to 0.75 and size
  // from 0.4 to 0.3.
  fx.Simulate(0.5f);
  for (const auto& p : fx.particles()) {
    EXPECT_NEAR(0.75f, fx.ColorOf(p).a, 1e-5f);
    EXPECT_EQ(1.0f, fx.ColorOf(p).r);
    EXPECT_EQ(0.0f, fx.ColorOf(p).g);
    EXPECT_NEAR(0.3f, fx.SizeOf(p), 1e-5f);
  }
}

TEST(ParticleEffect, TheSameSeedEmitsTheSameParticles) {
  auto run = [](std::uint32_t seed) {
    SceneTestContext ctx({}, seed);
    auto& fx = MakeEffect(ctx);
    // The size range is widened so that the size is drawn at random too, and the comparison covers
    // that draw.
    fx.sizeRange = {0.1f, 0.5f};
    fx.Play();
    ctx.RunFrames(5);
    // The lambda's auto return type hands back a value, not a reference, which matters because ctx
    // and the effect end with this call.
    return fx.particles();
  };
  const auto a = run(7);
  const auto b = run(7);
  const auto c = run(8);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].startSize, b[i].startSize);
  }
  EXPECT_NE(a[0].position, c[0].position);
}

TEST(ParticleEffect, RainFallsOverItsBoxForItsDuration) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  // No burst, so each particle counted below is rain.
  fx.burstCount = 0;
  fx.rainRate = 120.0f;
  fx.rainDuration = 0.5f;
  // The centre is relative to the object at (1, 2, 0), so drops start at y = 12 and x lies between
  // -3 and 5.
  fx.rainBoxCenter = {0, 10, 0};
  fx.rainBoxSize = {8, 0, 2};
  fx.rainVelocity = {0, -2, 0};
  // With no jitter and no gravity, the velocity can be compared exactly.
  fx.rainVelocityJitter = {0, 0, 0};
  fx.gravityFactor = 0.0f;
  fx.Play();
  EXPECT_TRUE(fx.particles().empty());
  EXPECT_TRUE(fx.isPlaying());
  ctx.RunFrames(30);  // exactly the duration
  const std::size_t rained = fx.particles().size();
  // 120 a second for 0.5 s is 60 drops; one either way allows for rounding at the frame edges.
  EXPECT_NEAR(60.0, static_cast<double>(rained), 1.0);
  for (const auto& p : fx.particles()) {
    EXPECT_GE(p.position.x, 1.0f - 4.0f - 1e-4f);
    EXPECT_LE(p.position.x, 1.0f + 4.0f + 1e-4f);
    EXPECT_LE(p.position.y, 12.0f + 1e-4f);
    EXPECT_EQ((Vec3{0, -2, 0}), p.velocity);
  }
  ctx.RunFrames(30);
  // The rain has ended and the ten-second lifetime has not, so the count neither grows nor
  // shrinks.
  EXPECT_EQ(rained, fx.particles().size());
}

TEST(ParticleEffect, PlayingAgainReusesThePool) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  fx.lifetimeRange = {0.1f, 0.2f};
  fx.Play();
  const auto* storage = fx.particles().data();
  for (int round = 0; round < 5; ++round) {
    // 15 frames are 0.25 s, past the longest lifetime of 0.2 s, so each round starts from an empty
    // pool.
    ctx.RunFrames(15);
    EXPECT_TRUE(fx.particles().empty());
    fx.Play();
    EXPECT_EQ(storage, fx.particles().data());
  }
}

TEST(ParticleEffect, StopClearsEverything) {
  SceneTestContext ctx;
  auto& fx = MakeEffect(ctx);
  fx.rainRate = 10.0f;
  fx.rainDuration = 5.0f;
  fx.Play();
  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());
  // Had the rain gone on, ten frames at 10 drops a second would have brought at least one.
  ctx.RunFrames(10);
  EXPECT_TRUE(fx.particles().empty());
}

TEST(ParticleEffect, IsAuthoredInSceneFiles) {
  SceneTestContext ctx;
  // The two colours are written in the two forms the loader takes, a list of numbers and a hex
  // string.
  ctx.LoadSceneText(R"({"objects": [{"name": "Confetti", "components": [{"type": "ParticleEffect",
      "shape": "Quad", "burstCount": 0, "rainRate": 50, "rainDuration": 2, "rainBoxSize": [10, 0, 1],
      "colors": [[1, 0, 0], "#00FF00"], "colorOverLife": {"alphaKeys": [[0, 1], [1, 0]]},
      "lifetimeRange": [3, 4], "gravityFactor": 0.1, "drag": 0.5}]}]})");
  auto* fx = ctx.scene().Find("Confetti")->GetComponent<ParticleEffect>();
  ASSERT_NE(nullptr, fx);
  EXPECT_EQ(ParticleEffect::Shape::Quad, fx->shape);
  EXPECT_EQ(2, fx->colors.Count());
  EXPECT_EQ(0.5f, fx->colorOverLife.Evaluate(0.5f).a);
  fx->Play();
  ctx.RunFrames(30);
  // Half a second at 50 a second rains about 25 drops, and none can expire before 3 s.
  EXPECT_FALSE(fx->particles().empty());
}

}  // namespace
