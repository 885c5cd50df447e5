#pragma once
// Small scene-building helpers for the physics tests: static boxes, balls with bodies, a component
// that records trigger entries, and ticks run one by one.

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "support/SceneTestContext.h"

namespace snake::physics_test {

using testing_support::SceneTestContext;

inline engine::BoxCollider& AddBox(SceneTestContext& ctx, const char* name, Vec3 position, Vec3 size,
                                   engine::SceneObject* parent = nullptr) {
  engine::SceneObject& object = ctx.Create(name, parent);
  object.transform().SetPosition(position);
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.size = size;
  return box;
}

inline engine::RigidBody& AddBall(SceneTestContext& ctx, const char* name, Vec3 position, float radius = 0.5f) {
  engine::SceneObject& object = ctx.Create(name);
  object.transform().SetPosition(position);
  object.AddComponent<engine::SphereCollider>().radius = radius;
  return object.AddComponent<engine::RigidBody>();
}

inline engine::PhysicsWorld& World(SceneTestContext& ctx) {
  return ctx.scene().System<engine::PhysicsWorld>();
}

// Fixed ticks without frames around them: physics-step calls, simulation, trigger entries.
inline void Tick(SceneTestContext& ctx, int count = 1) {
  for (int i = 0; i < count; ++i) ctx.scene().RunPhysicsTick(engine::Time::kFixedDeltaTime);
}

class TriggerRecorder : public engine::Component {
 public:
  std::vector<engine::Collider*> entries;

 protected:
  void TriggerEntry(engine::Collider& other) override { entries.push_back(&other); }
};

}  // namespace snake::physics_test
