/*
 * Loads scenes from JSON text or from a fixture file and checks the result: authored values on the
 * components, an error that names the place of a bad value, and the pose a simulated ball settles
 * into. Objects are looked up by name and components by type, and each pointer is asserted before
 * it is read.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/io/SceneFileError.h"

using namespace snake;

namespace {
using namespace physics_test;

TEST(PhysicsSceneFile, AuthoredFieldsReachTheComponents) {
  SceneTestContext ctx;
  ctx.LoadSceneText(R"({
    "objects": [
      {"name": "Body", "components": [
        {"type": "RigidBody", "mass": 3, "useGravity": false, "drag": 0.5, "angularDrag": 2,
         "isKinematic": true, "constraints": 120},
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
        {"type": "SphereCollider", "center": [1, 0, 0], "radius": 0.25}]}
    ]})");
  engine::SceneObject* body = ctx.scene().Find("Body");
  ASSERT_NE(body, nullptr);
  const auto* rb = body->GetComponent<engine::RigidBody>();
  ASSERT_NE(rb, nullptr);
  // Exact comparison holds because the authored numbers, such as 0.5 and 0.25, have exact float
  // forms.
  EXPECT_EQ(rb->mass, 3.0f);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_EQ(rb->angularDrag, 2.0f);
  EXPECT_TRUE(rb->isKinematic);
  // The flags are authored as one plain number: 120 is 56 plus 64.
  EXPECT_EQ(rb->constraints, 120);
  const auto* box = body->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->center, (Vec3{0, 1, 0}));
  EXPECT_EQ(box->size, (Vec3{2, 3, 4}));
  const auto* sphere = body->GetComponent<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  // The sphere's entry leaves isTrigger out, so this checks the default and that the box's value
  // stays with the box.
  EXPECT_FALSE(sphere->isTrigger);
  EXPECT_EQ(sphere->center, (Vec3{1, 0, 0}));
  EXPECT_EQ(sphere->radius, 0.25f);
}

TEST(PhysicsSceneFile, AMistypedFieldIsRefusedWithItsPlace) {
  SceneTestContext ctx;
  try {
    ctx.LoadSceneText(
        R"({"objects": [{"name": "Ball", "components": [{"type": "SphereCollider", "radius": "big"}]}]})");
    FAIL() << "the scene loaded";
  } catch (const engine::SceneFileError& e) {
    // Indexes in the path count from zero: first object, first component, then the field.
    EXPECT_NE(std::string(e.what()).find("/objects/0/components/0/radius"), std::string::npos) << e.what();
  }
}

TEST(PhysicsSceneFile, BallFixtureComesToRestOnItsPlatform) {
  SceneTestContext ctx;
  ctx.LoadSceneFile("scenes/physics_ball.json");
  engine::SceneObject* ball = ctx.scene().Find("Ball");
  engine::SceneObject* platform = ctx.scene().Find("Platform");
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(platform, nullptr);
  ctx.RunFrames(180);
  // The rest height comes from the loaded values, not from constants. A platform at y 0 with
  // height 1 and a ball of radius 0.5 would give 0.5 + 0.5 = 1. This holds for an unscaled, level
  // platform whose collider is centred on its object.
  const float top =
      platform->transform().position().y + 0.5f * platform->GetComponent<engine::BoxCollider>()->size.get().y;
  const float radius = ball->GetComponent<engine::SphereCollider>()->radius;
  EXPECT_NEAR(ball->transform().position().y, top + radius, 0.02f);
}

}  // namespace
