/*
 * Runs a TriggerAction through physics ticks: a ball meets a trigger box that carries the action,
 * and an AudioSource's play count shows how often the named method was called. Components on the
 * ball show that the body hears of the same entry itself.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/detail/TriggerAction.h"
#include "engine/scene/AuthoringFault.h"

using namespace snake;

namespace {
using namespace physics_test;
using engine::RigidBody;

// Switches off the trigger it enters, as the snake does with a checkpoint or its portal.
class SwitchOff : public engine::Component {
 public:
  int entries = 0;

 protected:
  void TriggerEntry(engine::Collider& other) override {
    ++entries;
    // Disabling inside the callback takes the trigger away while its entry is still being
    // delivered, when the action's own call could get lost.
    other.SetEnabled(false);
  }
};

struct Gate {
  engine::BoxCollider* zone;
  engine::TriggerAction* action;
};

Gate AddGate(SceneTestContext& ctx) {
  engine::BoxCollider& zone = AddBox(ctx, "Gate", {0, 0, 0}, {2, 2, 2});
  zone.isTrigger = true;
  auto& action = zone.object().AddComponent<engine::TriggerAction>();
  action.method = "Play";
  return {&zone, &action};
}

TEST(TriggerAction, CallsTheMethodOnTheTargetOncePerEntryEvenWhenTheBodySwitchesTheTriggerOff) {
  SceneTestContext ctx;
  Gate gate = AddGate(ctx);
  auto& chime = ctx.Create("Chime").AddComponent<engine::AudioSource>();
  gate.action->target = &chime.object();
  // The box's top is at y = 1, so the ball starts outside and has to fall in.
  RigidBody& ball = AddBall(ctx, "Ball", {0, 3, 0});
  auto& body = ball.object().AddComponent<SwitchOff>();

  Tick(ctx, 40);
  EXPECT_EQ(body.entries, 1);
  EXPECT_EQ(chime.playCount(), 1) << "the entry sounds though the body switches the trigger off";
  EXPECT_FALSE(gate.zone->enabled());

  gate.zone->SetEnabled(true);  // armed again while the ball is still inside: a new entry
  Tick(ctx, 2);
  EXPECT_EQ(chime.playCount(), 2);
}

TEST(TriggerAction, WithoutATargetCallsItsOwnObject) {
  SceneTestContext ctx;
  Gate gate = AddGate(ctx);
  auto& chime = gate.zone->object().AddComponent<engine::AudioSource>();
  RigidBody& ball = AddBall(ctx, "Ball", {0, 0.5f, 0});
  // Gravity does not move a kinematic body, so the ball stays in its first overlap and three ticks
  // give one entry.
  ball.isKinematic = true;

  Tick(ctx, 3);
  EXPECT_EQ(chime.playCount(), 1);
}

TEST(TriggerAction, AMissingMethodIsReportedAndTheBodyStillGetsItsEntry) {
  SceneTestContext ctx;
  Gate gate = AddGate(ctx);
  gate.action->method = "Explode";
  RigidBody& ball = AddBall(ctx, "Ball", {0, 0.5f, 0});
  ball.isKinematic = true;
  auto& recorder = ball.object().AddComponent<TriggerRecorder>();

  // The capture has to start before the ticks, because the fault is printed while they run.
  testing::internal::CaptureStderr();
  Tick(ctx, 3);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(recorder.entries.size(), 1u);
  EXPECT_EQ(engine::services.faults.count(), 1);
  EXPECT_NE(err.find("Explode"), std::string::npos) << err;
}

}  // namespace
