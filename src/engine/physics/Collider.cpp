#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

void Collider::Created() {
  world_ = scene().FindSystem<PhysicsWorld>();
  if (world_) world_->Add(*this);
}

RigidBody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    RigidBody* body = t->object().GetComponent<RigidBody>();
    if (body && body->enabled()) return body;
  }
  return nullptr;
}

}  // namespace engine
