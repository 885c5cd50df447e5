#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsWorldMembers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

void NoteColliderFieldChanged(Collider& owner) {
  if (owner.world_) PhysicsWorldMembers::FieldsChanged(*owner.world_, owner);
}

Collider::~Collider() {
  if (world_) PhysicsWorldMembers::Remove(*world_, *this);
}

void Collider::Created() {
  world_ = scene().FindSystem<PhysicsWorld>();
  if (!world_) return;
  PhysicsWorldMembers::Add(*world_, *this);
  WatchChanges();
}

void Collider::HierarchyChanged() {
  if (world_) PhysicsWorldMembers::Restructured(*world_, *this);
}

void Collider::TransformChanged(const Transform& origin, TransformChange change) {
  // The common case, a body carrying its colliders, is settled here: nothing to tell.
  if (change == TransformChange::Pose && carrier_ && (&origin == carrier_ || carrier_->IsChildOf(origin))) return;
  if (world_) PhysicsWorldMembers::Moved(*world_, *this);
}

RigidBody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    RigidBody* body = t->object().GetComponent<RigidBody>();
    if (body && body->enabled()) return body;
  }
  return nullptr;
}

}  // namespace engine
