/*
 * Links a collider to its physics world: field writes and transform changes are passed on as they
 * happen, and the carrying body is found by walking up the ancestors.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsWorldMembers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace snake::engine {

void NoteColliderFieldChanged(Collider& owner) {
  if (owner.world_) PhysicsWorldMembers::FieldsChanged(*owner.world_, owner);
}

Collider::~Collider() {
  Leave();
}

void Collider::TransformChanged(const Transform& origin, TransformChange change) {
  // The common case, a body carrying its colliders, is settled here: nothing to tell.
  if (change == TransformChange::Pose && carrier_ && (&origin == carrier_ || carrier_->IsChildOf(origin))) return;
  // A move starting between the collider and its carrier shifts it within the compound, so the
  // world must hear of it.
  Moved();
}

RigidBody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    RigidBody* body = t->object().GetComponent<RigidBody>();
    // A disabled body is passed over, and the search continues above it.
    if (body && body->enabled()) return body;
  }
  return nullptr;
}

}  // namespace snake::engine
