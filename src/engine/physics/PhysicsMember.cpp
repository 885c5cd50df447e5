/*
 * Handles joining, reporting to and leaving the physics world for both colliders and rigid bodies.
 * Created looks the world up once; in a scene without one, world_ stays null and the later calls
 * do nothing.
 */
#include "engine/physics/PhysicsMember.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsWorldMembers.h"
#include "engine/scene/Scene.h"

namespace snake::engine {

template <class Self>
void PhysicsMember<Self>::Created() {
  world_ = scene().template FindSystem<PhysicsWorld>();
  if (!world_) return;
  PhysicsWorldMembers::Add(*world_, self());
  WatchChanges();
}

template <class Self>
void PhysicsMember<Self>::HierarchyChanged() {
  if (world_) PhysicsWorldMembers::Restructured(*world_, self());
}

template <class Self>
void PhysicsMember<Self>::Moved() {
  if (world_) PhysicsWorldMembers::Moved(*world_, self());
}

template <class Self>
void PhysicsMember<Self>::Leave() {
  if (world_) PhysicsWorldMembers::Remove(*world_, self());
}

// The template's definitions are visible only here, so a kind not instantiated below would fail to
// link.
template class PhysicsMember<Collider>;
template class PhysicsMember<RigidBody>;

}  // namespace snake::engine
