/*
 * Casts rays through a whole physics world and checks which collider is reported, at what
 * distance, and which ones a cast must pass over. Many casts follow a change with no tick in
 * between, so the world has to answer from the present state of the objects and not from the last
 * step. Ground boxes start with their top at y 0, which makes the expected distance of a straight
 * downward ray the height of its origin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

using namespace snake;

namespace {
using namespace physics_test;
using engine::LayerMask;
using engine::RayHit;

constexpr Vec3 kDown{0, -1, 0};
constexpr LayerMask kAll{};
constexpr int kPlatformLayer = 8;

TEST(Raycast, HitsOnlyLayersInTheMask) {
  SceneTestContext ctx;
  AddBox(ctx, "Ground", {0, -0.5f, 0}, {10, 1, 10}).object().SetLayer(kPlatformLayer);

  RayHit hit;
  EXPECT_TRUE(World(ctx).Raycast({0, 1, 0}, kDown, 2, LayerMask{1u << kPlatformLayer}, &hit));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  // The first mask holds every layer but the ground's and the second holds none, so both must
  // miss. The hit argument may be left out.
  EXPECT_FALSE(World(ctx).Raycast({0, 1, 0}, kDown, 2, LayerMask{~(1u << kPlatformLayer)}));
  EXPECT_FALSE(World(ctx).Raycast({0, 1, 0}, kDown, 2, LayerMask{0}));
}

// A level not reached yet sits out of the world; whatever was set on its colliders meanwhile is
// what a ray sees the moment it is switched on, before any tick.
TEST(Raycast, SeesAColliderSwitchedOnWithTheFieldsSetWhileItWasOff) {
  SceneTestContext ctx;
  engine::BoxCollider& box = AddBox(ctx, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  // This tick runs with the collider in the world at its old size, and the next with it switched
  // off, so the resize below happens while it is out.
  Tick(ctx);
  box.object().SetActive(false);
  Tick(ctx);
  // The centre stays at y -0.5, and half of the new height is 1.5.
  box.size = {10, 3, 10};  // top now at 1
  box.object().SetActive(true);
  RayHit hit;
  ASSERT_TRUE(World(ctx).Raycast({0, 3, 0}, kDown, 5, kAll, &hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
}

TEST(Raycast, StopsAtItsLength) {
  SceneTestContext ctx;
  AddBox(ctx, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  // The ground is 2 below the origin: 1.9 ends 0.1 short of it, 2.1 reaches it.
  EXPECT_FALSE(World(ctx).Raycast({0, 2, 0}, kDown, 1.9f, kAll));
  EXPECT_TRUE(World(ctx).Raycast({0, 2, 0}, kDown, 2.1f, kAll));
  EXPECT_FALSE(World(ctx).Raycast({0, 2, 0}, {0, 1, 0}, 100, kAll)) << "pointing away";
}

TEST(Raycast, DoesNotReportAColliderThatContainsItsOrigin) {
  SceneTestContext ctx;
  AddBox(ctx, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  // The crate spans y 1.5 to 2.5, so a ray from y 2 starts inside it and must go on to the ground
  // 2 below.
  engine::BoxCollider& crate = AddBox(ctx, "Crate", {0, 2, 0}, {1, 1, 1});
  // No tick runs in this test, so the ball stays where it is put although nothing holds it.
  engine::RigidBody& ball = AddBall(ctx, "Ball", {3, 2, 0});

  RayHit hit;
  ASSERT_TRUE(World(ctx).Raycast({0, 2, 0}, kDown, 5, kAll, &hit)) << "from inside the crate";
  EXPECT_NE(hit.collider, &crate);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);

  ASSERT_TRUE(World(ctx).Raycast({3, 2, 0}, kDown, 5, kAll, &hit)) << "from the ball's centre";
  EXPECT_NE(hit.rigidbody, &ball);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);

  ASSERT_TRUE(World(ctx).Raycast({0, 3, 0}, kDown, 5, kAll, &hit)) << "from above, the crate is hit";
  EXPECT_EQ(hit.collider, &crate);
  EXPECT_NEAR(hit.distance, 0.5f, 1e-5f);
}

// The ground probe's directions reach cos 30 of their length downward.
TEST(Raycast, TiltedProbeDirectionsReachAboutPointEightSixSixOfTheirLengthDownward) {
  // About 0.866. A tilted ray of length 1 gets that far down, so it reaches the ground from 0.85
  // but not from 0.88, while the vertical one still reaches it from 0.99.
  const float c = std::cos(30.0f * 3.14159265f / 180.0f);
  const Vec3 directions[] = {{0, -1, 0}, {0.5f, -c, 0}, {-0.5f, -c, 0}, {0, -c, 0.5f}, {0, -c, -0.5f}};
  struct Case {
    float height;  // of the ray origin above the ground
    bool tiltedHit;
  };
  const Case cases[] = {{0.85f, true}, {0.88f, false}, {0.99f, false}};
  for (const Case& k : cases) {
    SceneTestContext ctx;
    AddBox(ctx, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    for (int i = 0; i < 5; ++i) {
      RayHit hit;
      const bool found = World(ctx).Raycast({0, k.height, 0}, directions[i], 1.0f, kAll, &hit);
      const bool expected = i == 0 || k.tiltedHit;
      EXPECT_EQ(found, expected) << "height " << k.height << " direction " << i;
      if (found) {
        // Distance is measured along the ray: from height 0.85 a tilted one travels 0.85 / 0.866,
        // about 0.98, which is just within its length of 1.
        EXPECT_NEAR(hit.distance, i == 0 ? k.height : k.height / c, 1e-4f);
      }
    }
  }
}

TEST(Raycast, TriggersCountOnlyWhenTheSceneSaysQueriesHitThem) {
  for (bool queriesHitTriggers : {false, true}) {
    engine::SceneSettings settings;
    settings.queriesHitTriggers = queriesHitTriggers;
    SceneTestContext ctx(settings);
    AddBox(ctx, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    engine::BoxCollider& zone = AddBox(ctx, "Zone", {0, 2, 0}, {2, 2, 2});
    zone.isTrigger = true;

    RayHit hit;
    ASSERT_TRUE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll, &hit));
    // The zone spans y 1 to 3. From y 5 its top is 2 away and the ground 5 away, so the distance
    // also tells which of them was hit.
    EXPECT_EQ(hit.collider == &zone, queriesHitTriggers);
    EXPECT_NEAR(hit.distance, queriesHitTriggers ? 2.0f : 5.0f, 1e-5f);
  }
}

TEST(Raycast, SeesAStaticColliderWhereCodeMovedItOrItsParent) {
  SceneTestContext ctx;
  engine::SceneObject& level = ctx.Create("Level");
  engine::BoxCollider& platform = AddBox(ctx, "Platform", {0, 0, 0}, {2, 1, 2}, &level);
  // Casting once before the move makes the world answer with the platform at its old place; the
  // casts below must not reuse that answer.
  EXPECT_FALSE(World(ctx).Raycast({5, 3, 0}, kDown, 5, kAll));

  platform.transform().SetPosition({5, 0, 0});
  RayHit hit;
  ASSERT_TRUE(World(ctx).Raycast({5, 3, 0}, kDown, 5, kAll, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);

  // Only the parent is moved. The platform follows to y 20 with its top at 20.5, which is 2.5
  // below the new origin at 23.
  level.transform().SetPosition({0, 20, 0});
  EXPECT_FALSE(World(ctx).Raycast({5, 3, 0}, kDown, 5, kAll));
  ASSERT_TRUE(World(ctx).Raycast({5, 23, 0}, kDown, 5, kAll, &hit)) << "the level carried its platform";
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);

  // Turned about Z, the level carries the platform to x 0, y 25, standing on its side.
  level.transform().SetRotation(Quat::Euler(0, 0, 90));
  // The platform's width of 2 now stands upright, so its top is at 26, 2 below the origin.
  ASSERT_TRUE(World(ctx).Raycast({0, 28, 0}, kDown, 5, kAll, &hit));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f) << "it spans y 24 to 26";
}

TEST(Raycast, HitsTheNearestOfSeveralAndCountsEveryCast) {
  SceneTestContext ctx;
  AddBox(ctx, "Low", {0, 0, 0}, {1, 1, 1});
  engine::BoxCollider& high = AddBox(ctx, "High", {0, 3, 0}, {1, 1, 1});
  engine::RigidBody& ball = AddBall(ctx, "Ball", {0, 6, 0});
  ball.isKinematic = true;
  // Only the difference is checked. The four casts below all count, including the miss and the one
  // without a direction.
  const std::uint64_t before = World(ctx).raycastCount();

  RayHit hit;
  ASSERT_TRUE(World(ctx).Raycast({0, 10, 0}, kDown, 20, kAll, &hit));
  EXPECT_EQ(hit.rigidbody, &ball);
  // Starting at y 5 puts the origin under the ball, whose bottom is at 5.5, and leaves the upper
  // box nearest.
  ASSERT_TRUE(World(ctx).Raycast({0, 5, 0}, kDown, 20, kAll, &hit));
  EXPECT_EQ(hit.collider, &high);
  EXPECT_FALSE(World(ctx).Raycast({9, 5, 0}, kDown, 20, kAll));
  EXPECT_FALSE(World(ctx).Raycast({0, 5, 0}, {0, 0, 0}, 20, kAll)) << "no direction, no hit";
  EXPECT_EQ(World(ctx).raycastCount(), before + 4);
}

// A ray too long for the grid asks Bullet's broadphase for the colliders on it; a body, whose
// bounds there wait for the next step, is seen where it is now all the same: moved by code before
// any tick, and moved by a tick.
TEST(Raycast, ALongRaySeesABodyWhereItIsNowBeforeAndAfterATick) {
  SceneTestContext ctx;
  AddBox(ctx, "Far", {0, -500, 0}, {1, 1, 1});  // a long ray down from the ball's places hits this if nothing else
  engine::RigidBody& ball = AddBall(ctx, "Ball", {0, 0, 0});
  // Without gravity the ball moves only when the test moves it.
  ball.useGravity = false;
  Tick(ctx);
  constexpr float kLong = 1000.0f;

  ball.transform().SetPosition({40, 0, 0});
  RayHit hit;
  ASSERT_TRUE(World(ctx).Raycast({40, 10, 0}, kDown, kLong, kAll, &hit)) << "moved by code, no tick since";
  EXPECT_EQ(hit.rigidbody, &ball);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  // This ray ends at y -390, well above the far box, so only a trace of the ball at its old place
  // could be hit.
  EXPECT_FALSE(World(ctx).Raycast({0, 10, 0}, kDown, 400, kAll)) << "nothing left where it was";

  // At 50 units a second one tick moves the ball about 1 unit up. The height is read back
  // afterwards, so the expected distance does not depend on the exact step.
  ball.SetVelocity({0, 50, 0});
  Tick(ctx);
  const float y = ball.transform().position().y;
  ASSERT_GT(y, 0.5f);
  ASSERT_TRUE(World(ctx).Raycast({40, 10, 0}, kDown, kLong, kAll, &hit)) << "moved by the tick";
  EXPECT_EQ(hit.rigidbody, &ball);
  EXPECT_NEAR(hit.distance, 10.0f - y - 0.5f, 1e-4f);
}

}  // namespace
