#pragma once
// The snake on a small two-level course (tests/fixtures/player), with the real level flow, the
// camera and physics. Settings given to the constructor replace the controller's authored ones.
//
//   SnakeCourse course(Settings{{"bodySphereMax", 1}});
//   course.Press({540, 600});
//   course.Ticks(1);
//   course.MoveTo({540, 900});
//   course.Ticks(30);

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SceneTestContext.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "player/PlayerController.h"

namespace snake::player_test {

// Controller settings in scene-file form: Settings{{"bodySphereMax", 1}, {"speed", 6}}.
using Settings = nlohmann::json;

class SnakeCourse {
 public:
  static constexpr Vec2 kPress{540.0f, 600.0f};

  // `settings` is merged over the controller's authored settings; `edit` may change anything else
  // in the scene file before it is built.
  explicit SnakeCourse(const Settings& settings = Settings::object(),
                       const std::function<void(nlohmann::json&)>& edit = {});
  // An edit that puts the snake's body object at (x, y, 0) before the scene is built.
  static std::function<void(nlohmann::json&)> SnakeAt(float x, float y = 0.5f);

  testing_support::SceneTestContext ctx;

  engine::SceneObject& Find(const std::string& path) const;
  game::PlayerController& pc() const { return *pc_; }
  engine::RigidBody& rb() const { return *rb_; }
  engine::Transform& body() const { return rb_->transform(); }
  engine::Transform& anchor() const { return *pc_->transform().parent(); }
  engine::Transform& head() const { return pc_->transform(); }
  engine::AudioSource& click() const;
  engine::PhysicsWorld& physics() const { return ctx.scene().System<engine::PhysicsWorld>(); }
  int chainLength() const { return pc_->bodySphereList.Count(); }

  void Press(Vec2 at) const { ctx.pointer().Press(at); }
  void MoveTo(Vec2 at) const { ctx.pointer().MoveTo(at); }
  void Release() const { ctx.pointer().Release(); }
  // Frames of exactly one physics tick each (the tick, then the frame update and sequences).
  void Ticks(int count) { ctx.RunFrames(count, engine::Time::kFixedDeltaTime); }
  // A frame with no physics tick: only the frame update and the sequences run.
  void FrameWithoutTick() { ctx.RunFrame(0.0f); }
  // Runs ticks until `done` holds after one, at most `limit`; false when it never held.
  bool TicksUntil(const std::function<bool()>& done, int limit);

  // Presses at kPress, runs the press frame, then holds the pointer at kPress + drag.
  void StartDrag(Vec2 drag);
  // Holds the pointer where a player steering the head towards `target` would: 200 pixels from
  // the press point in the direction from the head to the target, in the play plane.
  void AimAt(Vec3 target);

 private:
  game::PlayerController* pc_ = nullptr;
  engine::RigidBody* rb_ = nullptr;
};

// Put on the body object, it writes down every trigger the snake's body enters, in order.
class TriggerLog : public engine::Component {
 public:
  std::vector<engine::Collider*> entries;
  int Count(const engine::Collider& collider) const;

 protected:
  void TriggerEntry(engine::Collider& other) override { entries.push_back(&other); }
};

// The sphere visual (child 0) of a chain member or pooled sphere, and its renderer.
engine::Transform& Visual(engine::SceneObject& member);
engine::MeshRenderer& VisualRenderer(engine::SceneObject& member);
// The "_Color" a renderer's own material shows.
ColorF Painted(engine::SceneObject& member);

// Runs `work` as code inside a physics step sees it: the delta time is the fixed step.
void AsPhysicsStep(const std::function<void()>& work);

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance);
::testing::AssertionResult Near(ColorF actual, ColorF expected, float tolerance);

}  // namespace snake::player_test
