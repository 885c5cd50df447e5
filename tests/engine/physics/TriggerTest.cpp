/*
 * Pins down when a body is told that it entered a trigger. Each test sets up a zone and bodies
 * that record their entries, ticks the scene and counts the records. An entry marks the start of
 * an overlap, so the count grows when a body comes in or a zone is enabled around it, and stays
 * put while the overlap lasts.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace snake;

namespace {
using namespace physics_test;
using engine::RigidBody;

engine::BoxCollider& AddTrigger(SceneTestContext& ctx, Vec3 position, Vec3 size = {2, 2, 2}) {
  engine::BoxCollider& zone = AddBox(ctx, "Zone", position, size);
  zone.isTrigger = true;
  return zone;
}

TEST(Trigger, FallingBodyEntersOnceAndPassesThrough) {
  SceneTestContext ctx;
  engine::BoxCollider& zone = AddTrigger(ctx, {0, 0, 0});
  RigidBody& ball = AddBall(ctx, "Ball", {0, 3, 0});
  auto& recorder = ball.object().AddComponent<TriggerRecorder>();

  Tick(ctx, 40);  // in and well inside by now
  ASSERT_EQ(recorder.entries.size(), 1u);
  EXPECT_EQ(recorder.entries[0], &zone);

  // By the end the ball is below y = -3, past the zone's bottom at -1, so the count covers the way
  // out too.
  Tick(ctx, 60);
  EXPECT_EQ(recorder.entries.size(), 1u) << "nothing while the overlap goes on, nor on leaving";
  EXPECT_LT(ball.transform().position().y, -3.0f) << "the trigger never held it up";
}

TEST(Trigger, DisabledTriggerDeliversNothingAndEntersAnewOnceEnabled) {
  SceneTestContext ctx;
  engine::BoxCollider& zone = AddTrigger(ctx, {0, 0, 0});
  zone.SetEnabled(false);
  // The ball sits still at the zone's centre, so the zone's enabled state is all that can begin or
  // end the overlap.
  RigidBody& ball = AddBall(ctx, "Ball", {0, 0, 0});
  ball.isKinematic = true;
  auto& recorder = ball.object().AddComponent<TriggerRecorder>();

  Tick(ctx, 10);
  EXPECT_TRUE(recorder.entries.empty());

  zone.SetEnabled(true);
  Tick(ctx, 10);
  EXPECT_EQ(recorder.entries.size(), 1u) << "the overlap begins when the trigger is back";

  zone.SetEnabled(false);
  // These ticks run with the zone off, so the old overlap has ended before the zone returns.
  Tick(ctx, 3);
  zone.SetEnabled(true);
  Tick(ctx, 3);
  EXPECT_EQ(recorder.entries.size(), 2u);
}

TEST(Trigger, KinematicBodyMovedByCodeTriggersEachTimeItEnters) {
  SceneTestContext ctx;
  engine::BoxCollider& zone = AddTrigger(ctx, {0, 0, 0});
  RigidBody& ball = AddBall(ctx, "Ball", {5, 0, 0});
  ball.isKinematic = true;
  auto& recorder = ball.object().AddComponent<TriggerRecorder>();
  Tick(ctx, 3);
  EXPECT_TRUE(recorder.entries.empty());

  ball.transform().SetPosition({0.5f, 0, 0});
  Tick(ctx, 3);
  ASSERT_EQ(recorder.entries.size(), 1u);
  EXPECT_EQ(recorder.entries[0], &zone);

  ball.transform().SetPosition({5, 0, 0});
  // Without ticks out here the body would go from 0.5 to -0.5, both inside the zone, and no tick
  // would see it leave.
  Tick(ctx, 3);
  ball.transform().SetPosition({-0.5f, 0, 0});
  Tick(ctx, 3);
  EXPECT_EQ(recorder.entries.size(), 2u);
}

TEST(Trigger, OverlapGoesOnWhileTheBodysShapeChangesEveryTick) {
  SceneTestContext ctx;
  AddTrigger(ctx, {0, 0, 0}, {4, 4, 4});
  RigidBody& body = AddBall(ctx, "Body", {0, 0, 0});
  body.isKinematic = true;
  engine::SceneObject& arm = ctx.Create("Arm", &body.object());
  arm.AddComponent<engine::SphereCollider>();
  auto& recorder = body.object().AddComponent<TriggerRecorder>();
  for (int i = 0; i < 20; ++i) {
    // The offset climbs from 0 to 0.45 and drops back to 0 at i = 10, which keeps the arm's centre
    // well inside the zone's reach of 2.
    arm.transform().SetLocalPosition({0.05f * static_cast<float>(i % 10), 0, 0});
    Tick(ctx);
  }
  EXPECT_EQ(recorder.entries.size(), 1u);
}

TEST(Trigger, ComponentThatDisablesTheTriggerOnEntryIsTheOnlyOneToReachIt) {
  // Two bodies enter in the same tick; the first to hear of it disables the trigger.
  struct Disabler : TriggerRecorder {
   protected:
    void TriggerEntry(engine::Collider& other) override {
      TriggerRecorder::TriggerEntry(other);
      other.SetEnabled(false);
    }
  };
  SceneTestContext ctx;
  AddTrigger(ctx, {0, 0, 0}, {4, 2, 2});
  RigidBody& first = AddBall(ctx, "First", {-1, 0, 0});
  RigidBody& second = AddBall(ctx, "Second", {1, 0, 0});
  first.isKinematic = second.isKinematic = true;
  auto& a = first.object().AddComponent<Disabler>();
  auto& b = second.object().AddComponent<Disabler>();
  Tick(ctx, 5);
  // Either body may be told first, so the sum is checked; 2 would mean that the second heard of a
  // trigger already disabled.
  EXPECT_EQ(a.entries.size() + b.entries.size(), 1u);
}

TEST(Trigger, TriggerCarriedByABodyNeverHoldsItUpAndReportsOtherBodiesEntering) {
  SceneTestContext ctx;
  AddBox(ctx, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  RigidBody& carrier = AddBall(ctx, "Carrier", {0, 0.5f, 0});
  auto& carrierLog = carrier.object().AddComponent<TriggerRecorder>();
  engine::SceneObject& aura = ctx.Create("Aura", &carrier.object());
  auto& auraZone = aura.AddComponent<engine::SphereCollider>();
  // Around a centre at y = 0.5 this sphere reaches down to -1.5, below the ground's top at 0; if
  // it were solid it would push the carrier up.
  auraZone.radius = 2.0f;
  auraZone.isTrigger = true;

  // At 4.5 away the visitor starts outside the aura's radius of 2 plus its own 0.5, so it has to
  // travel in.
  RigidBody& visitor = AddBall(ctx, "Visitor", {4.5f, 0.5f, 0});
  visitor.SetVelocity({-3, 0, 0});
  auto& visitorLog = visitor.object().AddComponent<TriggerRecorder>();

  Tick(ctx, 60);
  EXPECT_NEAR(carrier.transform().position().y, 0.5f, 0.02f) << "resting on its solid ball, not its trigger";
  ASSERT_EQ(visitorLog.entries.size(), 1u);
  EXPECT_EQ(visitorLog.entries[0], &auraZone);
  for (auto* entered : carrierLog.entries) EXPECT_NE(entered, &auraZone) << "its own trigger is not entered";
}

}  // namespace
