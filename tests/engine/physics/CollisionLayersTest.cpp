/*
 * Checks that the layer pairs switched off in the scene settings decide contacts and trigger
 * entries collider by collider. Every scene starts from the same settings, in which layers 8 and 9
 * ignore each other, and is stepped with Tick alone. The outcome is then read from the body's
 * height or from the recorder's entries.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace snake;

namespace {
using namespace physics_test;
using engine::RigidBody;

constexpr int kPlatform = 8;
constexpr int kGhost = 9;  // does not collide with platforms

engine::SceneSettings GhostSettings() {
  engine::SceneSettings settings;
  settings.SetLayersCollide(kGhost, kPlatform, false);
  return settings;
}

// Each collider takes its own object's layer, whatever the layer of the body's object.
TEST(CollisionLayers, LayersThatDoNotCollidePassThroughEachOther) {
  struct Case {
    const char* what;
    int bodyLayer;
    int colliderLayer;
    bool rests;
  };
  const Case cases[] = {
      {"both default", 0, 0, true},
      {"ghost ball", kGhost, kGhost, false},
      {"ghost collider under a default body", 0, kGhost, false},
      {"default collider under a ghost body", kGhost, 0, true},
  };
  for (const Case& k : cases) {
    SceneTestContext ctx(GhostSettings());
    // Centre y -0.5 and height 1 put the top at y 0, so a ball of radius 0.5 rests with its centre
    // at 0.5.
    AddBox(ctx, "Ground", {0, -0.5f, 0}, {10, 1, 10}).object().SetLayer(kPlatform);
    engine::SceneObject& body = ctx.Create("Body");
    body.SetLayer(k.bodyLayer);
    body.transform().SetPosition({0, 1, 0});
    body.AddComponent<RigidBody>();
    // The collider sits on a child object so that its layer can differ from the body's.
    engine::SceneObject& ball = ctx.Create("Ball", &body);
    ball.SetLayer(k.colliderLayer);
    ball.AddComponent<engine::SphereCollider>();

    // Sixty ticks of 0.02 s make 1.2 s. Free fall from y 1 covers about 7 units in that time, far
    // past the -2 limit.
    Tick(ctx, 60);
    const float y = body.transform().position().y;
    if (k.rests) {
      EXPECT_NEAR(y, 0.5f, 0.02f) << k.what;
    } else {
      EXPECT_LT(y, -2.0f) << k.what;
    }
  }
}

// A body carrying colliders on two layers: the ground is checked against each child on its own.
TEST(CollisionLayers, GhostChildFallsThroughWhileItsSiblingIsStillTested) {
  for (const bool siblingOverGround : {false, true}) {
    SceneTestContext ctx(GhostSettings());
    // The ground spans x -1.5 to 1.5: a sibling at x 1 is above it, one at x 6 is not.
    AddBox(ctx, "Ground", {0, -0.5f, 0}, {3, 1, 3}).object().SetLayer(kPlatform);
    engine::SceneObject& body = ctx.Create("Body");
    body.transform().SetPosition({0, 1, 0});
    // With the ghost ignored, the support at x 1 is off centre; free rotation would let the body
    // tip and spoil the height check.
    body.AddComponent<RigidBody>().constraints = RigidBody::kFreezeRotation;
    engine::SceneObject& ghost = ctx.Create("Ghost", &body);
    ghost.SetLayer(kGhost);
    ghost.AddComponent<engine::SphereCollider>();
    engine::SceneObject& sibling = ctx.Create("Sibling", &body);
    sibling.transform().SetLocalPosition({siblingOverGround ? 1.0f : 6.0f, 0, 0});
    sibling.AddComponent<engine::SphereCollider>();

    Tick(ctx, 60);
    const float y = body.transform().position().y;
    if (siblingOverGround) {
      EXPECT_NEAR(y, 0.5f, 0.02f) << "held up by its sibling";
    } else {
      EXPECT_LT(y, -2.0f) << "the ghost child above the ground does not hold it";
    }
  }
}

TEST(CollisionLayers, TriggerOnALayerTheBodyIgnoresIsNeverEntered) {
  SceneTestContext ctx(GhostSettings());
  engine::BoxCollider& zone = AddBox(ctx, "Zone", {0, 0, 0}, {2, 2, 2});
  zone.isTrigger = true;
  zone.object().SetLayer(kPlatform);
  RigidBody& ball = AddBall(ctx, "Ball", {0, 0, 0});
  // Kinematic, so gravity cannot carry the ball out of the zone during either run of ticks.
  ball.isKinematic = true;
  ball.object().SetLayer(kGhost);
  auto& recorder = ball.object().AddComponent<TriggerRecorder>();
  Tick(ctx, 5);
  EXPECT_TRUE(recorder.entries.empty());

  // Nothing moves here: the layer change alone must start the overlap, and five ticks must still
  // give a single entry.
  ball.object().SetLayer(0);
  Tick(ctx, 5);
  EXPECT_EQ(recorder.entries.size(), 1u) << "on a layer that meets it, the overlap begins";
}

}  // namespace
