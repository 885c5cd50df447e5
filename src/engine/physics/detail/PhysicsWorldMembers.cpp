/*
 * Passes what the components report on to the world's Impl. Joining and leaving act on the
 * component itself, while a collider's changes go by its slot, so that only the colliders
 * concerned are queued. A body's changes merely raise flags for the next sync.
 */
#include "engine/physics/detail/PhysicsWorldMembers.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace snake::engine {

void PhysicsWorldMembers::Add(PhysicsWorld& world, Collider& collider) {
  world.impl_->Add(collider);
}
void PhysicsWorldMembers::Remove(PhysicsWorld& world, Collider& collider) {
  world.impl_->Remove(collider);
}
void PhysicsWorldMembers::Add(PhysicsWorld& world, RigidBody& body) {
  world.impl_->Add(body);
}
void PhysicsWorldMembers::Remove(PhysicsWorld& world, RigidBody& body) {
  world.impl_->Remove(body);
}
void PhysicsWorldMembers::Restructured(PhysicsWorld& world, Collider& collider) {
  // A collider no world knows has slot -1, which the queue ignores; the same holds for the two
  // reports below.
  world.impl_->QueueMembership(collider.slot_);
}
void PhysicsWorldMembers::Moved(PhysicsWorld& world, Collider& collider) {
  world.impl_->NoteMoved(collider.slot_);
}
void PhysicsWorldMembers::FieldsChanged(PhysicsWorld& world, Collider& collider) {
  world.impl_->NoteFieldsChanged(collider.slot_);
}
// The flag stands for all bodies, so which one changed is not passed on.
void PhysicsWorldMembers::Restructured(PhysicsWorld& world, RigidBody&) {
  world.impl_->bodiesRestructured = world.impl_->changesPending = true;
}
// Only the very body being written is left out: another body that moves along with it, such as one
// further down the hierarchy, still raises the flags.
void PhysicsWorldMembers::Moved(PhysicsWorld& world, RigidBody& body) {
  // The pose the world itself writes back after a tick is the pose it keeps already.
  if (world.impl_->writingBack == &body) return;
  world.impl_->bodiesMoved = world.impl_->changesPending = true;
}

}  // namespace snake::engine
