// The physics world skips, at each sync, the colliders nothing has moved or restructured since
// the last one, and lets static objects sleep. These check that every kind of change still
// reaches it, through an ancestor as much as on the collider's own object.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

namespace robustness {
namespace {
using testing_support::SceneTestContext;

constexpr Vec3 kDown{0, -1, 0};
const engine::LayerMask kAll{~0u};

using physics_test::Tick;
using physics_test::World;

TEST(PhysicsChangeTracking, AFallingBallLandsOnAPlatformMovedUnderItByItsGrandparent) {
  SceneTestContext ctx;
  engine::SceneObject& course = ctx.Create("Course");
  engine::SceneObject& level = ctx.Create("Level", &course);
  engine::SceneObject& platform = ctx.Create("Platform", &level);
  platform.AddComponent<engine::BoxCollider>().size = {4, 1, 4};
  platform.transform().SetPosition({20, 0, 0});
  engine::SceneObject& ball = ctx.Create("Ball");
  ball.transform().SetPosition({0, 3, 0});
  ball.AddComponent<engine::SphereCollider>().radius = 0.5f;
  ball.AddComponent<engine::RigidBody>();
  Tick(ctx, 5);  // synced with the platform far away

  course.transform().SetPosition({-20, 0, 0});  // the platform now lies under the ball
  Tick(ctx, 150);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f) << "the ball fell through the moved platform";
}

TEST(PhysicsChangeTracking, ColliderUnderAGrandparentsDisabledBodyBecomesStaticWhereItIs) {
  SceneTestContext ctx;
  engine::SceneObject& carrier = ctx.Create("Carrier");
  carrier.transform().SetPosition({0, 10, 0});
  auto& body = carrier.AddComponent<engine::RigidBody>();
  body.useGravity = false;
  engine::SceneObject& arm = ctx.Create("Arm", &carrier);
  engine::SceneObject& block = ctx.Create("Block", &arm);
  block.AddComponent<engine::BoxCollider>().size = {2, 2, 2};
  Tick(ctx, 2);
  ASSERT_TRUE(World(ctx).Raycast({0, 15, 0}, kDown, 10, kAll)) << "the body's block is there to hit";

  body.SetEnabled(false);
  carrier.transform().SetPosition({0, 0, 0});  // moves the block along: it is static now
  Tick(ctx, 2);
  EXPECT_FALSE(World(ctx).Raycast({0, 15, 0}, kDown, 4.5f, kAll)) << "the block stayed where the body was";
  engine::RayHit hit;
  ASSERT_TRUE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll, &hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST(PhysicsChangeTracking, ObjectsDeactivatedAboveAColliderTakeItOutAndBringItBack) {
  SceneTestContext ctx;
  engine::SceneObject& level = ctx.Create("Level");
  engine::SceneObject& group = ctx.Create("Group", &level);
  engine::SceneObject& platform = ctx.Create("Platform", &group);
  platform.AddComponent<engine::BoxCollider>().size = {2, 1, 2};
  ASSERT_TRUE(World(ctx).Raycast({0, 3, 0}, kDown, 5, kAll));
  level.SetActive(false);
  EXPECT_FALSE(World(ctx).Raycast({0, 3, 0}, kDown, 5, kAll));
  level.SetActive(true);
  group.transform().SetParent(nullptr);  // out from under the level, still active
  level.SetActive(false);
  EXPECT_TRUE(World(ctx).Raycast({0, 3, 0}, kDown, 5, kAll)) << "the group left the level before it was hidden";
}

TEST(PhysicsChangeTracking, ALayerChangedOnAColliderIsSeenByTheNextQuery) {
  SceneTestContext ctx;
  engine::SceneObject& platform = ctx.Create("Platform");
  platform.AddComponent<engine::BoxCollider>().size = {2, 1, 2};
  platform.SetLayer(3);
  EXPECT_TRUE(World(ctx).Raycast({0, 3, 0}, kDown, 5, engine::LayerMask{1u << 3}));
  platform.SetLayer(4);
  EXPECT_FALSE(World(ctx).Raycast({0, 3, 0}, kDown, 5, engine::LayerMask{1u << 3}));
  EXPECT_TRUE(World(ctx).Raycast({0, 3, 0}, kDown, 5, engine::LayerMask{1u << 4}));
}

}  // namespace
}  // namespace robustness
