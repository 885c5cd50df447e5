// The physics world never looks at a collider to find out what changed: the scene and the fields
// tell it as changes are made, and it lets static objects sleep. These check that every kind of
// change still reaches it, through an ancestor as much as on the collider's own object, and that a
// field written by code takes effect at the next tick.

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/PhysicsTestScene.h"

using namespace snake;

namespace snake::robustness {
namespace {
using testing_support::SceneTestContext;

constexpr Vec3 kDown{0, -1, 0};
const engine::LayerMask kAll{~0u};

using physics_test::AddBall;
using physics_test::AddBox;
using physics_test::Tick;
using physics_test::World;

// How far a ray from (0, 5, 0) straight down goes before it meets something (-1: nothing).
float DistanceDown(SceneTestContext& ctx, Vec3 from = {0, 5, 0}) {
  engine::RayHit hit;
  return World(ctx).Raycast(from, kDown, 20, kAll, &hit) ? hit.distance : -1.0f;
}

struct FieldWrite {
  const char* field;
  // Builds the scene and returns the write to make once the world has ticked with it.
  std::function<std::function<void()>(SceneTestContext&)> build;
  std::function<float(SceneTestContext&)> measure;
  float before;
  float after;
};

TEST(PhysicsChangeTracking, EachFieldCodeWritesTakesEffectAtTheNextTick) {
  engine::SceneSettings noTriggerHits;
  noTriggerHits.queriesHitTriggers = false;
  auto fallSpeed = [](SceneTestContext& ctx) {
    return -ctx.scene().Find("Ball")->GetComponent<engine::RigidBody>()->velocity().y;
  };
  const FieldWrite cases[] = {
      {"BoxCollider.size",
       [](SceneTestContext& ctx) -> std::function<void()> {
         auto& box = AddBox(ctx, "Platform", {0, 0, 0}, {2, 1, 2});
         return [&box] { box.size = {2, 3, 2}; };
       },
       [](SceneTestContext& ctx) { return DistanceDown(ctx); }, 4.5f, 3.5f},
      {"SphereCollider.radius",
       [](SceneTestContext& ctx) -> std::function<void()> {
         engine::SceneObject& ball = ctx.Create("Rock");
         auto& sphere = ball.AddComponent<engine::SphereCollider>();
         sphere.radius = 0.5f;
         return [&sphere] { sphere.radius = 1.0f; };
       },
       [](SceneTestContext& ctx) { return DistanceDown(ctx); }, 4.5f, 4.0f},
      {"Collider.center",
       [](SceneTestContext& ctx) -> std::function<void()> {
         auto& box = AddBox(ctx, "Platform", {0, 0, 0}, {2, 1, 2});
         return [&box] { box.center = {0, 1, 0}; };
       },
       [](SceneTestContext& ctx) { return DistanceDown(ctx); }, 4.5f, 3.5f},
      {"Collider.isTrigger",
       [](SceneTestContext& ctx) -> std::function<void()> {
         AddBox(ctx, "Ground", {0, -3, 0}, {10, 1, 10});
         auto& box = AddBox(ctx, "Platform", {0, 0, 0}, {2, 1, 2});
         return [&box] { box.isTrigger = true; };
       },
       [](SceneTestContext& ctx) { return DistanceDown(ctx); }, 4.5f, 7.5f},
      {"RigidBody.isKinematic",
       [](SceneTestContext& ctx) -> std::function<void()> {
         auto& ball = AddBall(ctx, "Ball", {0, 50, 0});
         return [&ball] { ball.isKinematic = true; };
       },
       fallSpeed, 9.81f * 0.02f * 5.0f, 0.0f},
      {"RigidBody.constraints",
       [](SceneTestContext& ctx) -> std::function<void()> {
         auto& ball = AddBall(ctx, "Ball", {0, 50, 0});
         return [&ball] { ball.constraints = engine::RigidBody::kFreezePositionY; };
       },
       fallSpeed, 9.81f * 0.02f * 5.0f, 0.0f},
  };
  // A query between the write and the tick brings the world up to date without the fields; the
  // write must still be waiting for the tick after it.
  for (const bool queryBetween : {false, true}) {
    for (const FieldWrite& c : cases) {
      SCOPED_TRACE(queryBetween ? "a query between the write and the tick" : "the tick right after the write");
      SceneTestContext ctx(noTriggerHits);
      const std::function<void()> write = c.build(ctx);
      Tick(ctx, 5);
      EXPECT_NEAR(c.measure(ctx), c.before, 0.02f) << c.field << " before the write";
      write();
      if (queryBetween) DistanceDown(ctx, {30, 5, 0});
      Tick(ctx);
      EXPECT_NEAR(c.measure(ctx), c.after, 1e-4f) << c.field << " after the next tick";
    }
  }
}

TEST(PhysicsChangeTracking, ABodysCollidersFollowItsMovesAndTheirOwnMovesInsideIt) {
  SceneTestContext ctx;
  engine::SceneObject& carrier = ctx.Create("Carrier");
  engine::SceneObject& body = ctx.Create("Body", &carrier);
  auto& rb = body.AddComponent<engine::RigidBody>();
  rb.isKinematic = true;
  engine::SceneObject& arm = ctx.Create("Arm", &body);
  auto& block = AddBox(ctx, "Block", {0, 0, 0}, {2, 2, 2}, &arm);
  Tick(ctx);
  ASSERT_NEAR(DistanceDown(ctx), 4.0f, 1e-4f);

  body.transform().SetPosition({0, 1, 0});  // the body as a whole
  EXPECT_NEAR(DistanceDown(ctx), 3.0f, 1e-4f) << "the block rides with its body";
  carrier.transform().SetPosition({0, 1, 0});  // above the body
  EXPECT_NEAR(DistanceDown(ctx), 2.0f, 1e-4f) << "and with what carries the body";
  arm.transform().SetLocalPosition({0, 1, 0});  // between the body and the block
  EXPECT_NEAR(DistanceDown(ctx), 1.0f, 1e-4f) << "a move inside the body moves the block in it";
  block.transform().SetLocalPosition({0, -1, 0});  // the block itself
  EXPECT_NEAR(DistanceDown(ctx), 2.0f, 1e-4f);
  body.transform().SetLocalScale({1, 2, 1});  // the body's scale stretches what it carries
  EXPECT_NEAR(DistanceDown(ctx), 1.0f, 1e-4f) << "4 high now, its centre still at y 2 (both offsets doubled)";
  Tick(ctx);
  EXPECT_NEAR(DistanceDown(ctx), 1.0f, 1e-4f) << "a kinematic body stays where it was put";
}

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
}  // namespace snake::robustness
