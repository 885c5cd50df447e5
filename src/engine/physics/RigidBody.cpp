/*
 * Ties a body to its scene's PhysicsWorld: Created looks the world up and joins it, and later
 * changes and destruction are passed on only if one was found.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

RigidBody::~RigidBody() {
  if (world_) world_->Remove(*this);
}

void RigidBody::Created() {
  world_ = scene().FindSystem<PhysicsWorld>();
  if (!world_) return;
  world_->Add(*this);
  WatchChanges();
}

void RigidBody::HierarchyChanged() {
  if (world_) world_->Restructured(*this);
}

void RigidBody::TransformChanged(const Transform&, TransformChange) {
  if (world_) world_->Moved(*this);
}

}  // namespace engine
