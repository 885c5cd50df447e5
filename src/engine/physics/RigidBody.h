#pragma once
// A rigid body: the colliders on its object and below it (down to the next RigidBody) move with
// it as one shape, whose centre of mass and inertia follow from those colliders. Writing the
// object's transform places the body at once and keeps its velocities; after each tick the
// transform follows the body.

#include "common/Vec.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsWorld.h"

namespace snake::engine {

class PhysicsWorldMembers;

class RigidBody : public PhysicsMember<RigidBody> {
 public:
  // Constraint flags: a set bit freezes that world axis of motion.
  static constexpr int kFreezePositionX = 2;
  static constexpr int kFreezePositionY = 4;
  static constexpr int kFreezePositionZ = 8;
  static constexpr int kFreezeRotationX = 16;
  static constexpr int kFreezeRotationY = 32;
  static constexpr int kFreezeRotationZ = 64;
  static constexpr int kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
  static constexpr int kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;

  ~RigidBody() override;

  // Authored; changes take effect at the next tick.
  float mass = 1.0f;  // kg; a value that is not a positive number is reported and taken as 1
  bool useGravity = true;
  float drag = 0.0f;          // per second: each tick multiplies the velocity by 1 / (1 + drag * tick)
  float angularDrag = 0.05f;  // the same for the angular velocity
  bool isKinematic = false;   // moved only by writing its transform; gravity, velocities, impulses ignored
  int constraints = 0;        // the kFreeze* flags

  // World units per second, at the centre of mass. Setting replaces it at once; a frozen axis or
  // a kinematic body drops it at the next tick.
  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 velocity) { velocity_ = velocity; }
  // Radians per second about the world axes.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 angularVelocity) { angularVelocity_ = angularVelocity; }
  // Changes the velocity by impulse / mass at the start of the next tick: velocity() does not
  // include it before then, and a velocity set in between does not cancel it.
  void AddImpulse(Vec3 impulse) { queuedImpulse_ += impulse; }

 protected:
  void TransformChanged(const Transform& origin, TransformChange change) override;

 private:
  friend class PhysicsWorld::Impl;
  friend class PhysicsWorldMembers;
  Vec3 velocity_{};
  Vec3 angularVelocity_{};
  Vec3 queuedImpulse_{};
};

}  // namespace snake::engine
