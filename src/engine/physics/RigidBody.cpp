#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldMembers.h"
#include "engine/scene/Scene.h"

namespace engine {

RigidBody::~RigidBody() {
  if (world_) PhysicsWorldMembers::Remove(*world_, *this);
}

void RigidBody::Created() {
  world_ = scene().FindSystem<PhysicsWorld>();
  if (!world_) return;
  PhysicsWorldMembers::Add(*world_, *this);
  WatchChanges();
}

void RigidBody::HierarchyChanged() {
  if (world_) PhysicsWorldMembers::Restructured(*world_, *this);
}

void RigidBody::TransformChanged(const Transform&, TransformChange) {
  if (world_) PhysicsWorldMembers::Moved(*world_, *this);
}

}  // namespace engine
