#pragma once
// The components' side of the world: colliders and bodies join when created, leave when
// destroyed, and say what changed in between (their hooks call these). Game code never does, so
// this stays off PhysicsWorld's public face.

namespace snake::engine {

class Collider;
class PhysicsWorld;
class RigidBody;

class PhysicsWorldMembers {
 public:
  static void Add(PhysicsWorld& world, Collider& collider);
  static void Remove(PhysicsWorld& world, Collider& collider);
  static void Add(PhysicsWorld& world, RigidBody& body);
  static void Remove(PhysicsWorld& world, RigidBody& body);
  static void Restructured(PhysicsWorld& world, Collider& collider);
  static void Moved(PhysicsWorld& world, Collider& collider);
  static void FieldsChanged(PhysicsWorld& world, Collider& collider);
  static void Restructured(PhysicsWorld& world, RigidBody& body);
  static void Moved(PhysicsWorld& world, RigidBody& body);
};

}  // namespace snake::engine
