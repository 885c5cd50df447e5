#pragma once
// Base of the collision shapes. A collider belongs to the nearest enabled RigidBody on its own
// object or an ancestor and then moves with that body as part of it; without one it is static.
// The object's layer and world scale apply. A disabled collider, or one on an inactive object, is
// out of the world. Changes of parents, activation, layers and transforms are seen by the next
// query or tick; changes of isTrigger, center and the shape's size at the next tick. The world
// hears of each change as it is made (the fields tell it when written), never by looking.

#include "common/Vec.h"
#include "engine/physics/ColliderField.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsWorld.h"

namespace snake::engine {

class PhysicsWorldMembers;
class RigidBody;

// A collider's shape in its object's local units, before scale.
struct ColliderShape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  Vec3 size{1.0f, 1.0f, 1.0f};  // box: full edge lengths
  float radius = 0.5f;          // sphere

  constexpr bool operator==(const ColliderShape&) const = default;
};

class Collider : public PhysicsMember<Collider> {
 public:
  ~Collider() override;

  ColliderField<bool> isTrigger{*this, false};  // overlaps are reported as trigger entries; it never pushes anything
  ColliderField<Vec3> center{*this, Vec3{}};    // centre of the shape in the object's local space

  virtual ColliderShape LocalShape() const = 0;
  // The body that carries this collider (nearest enabled RigidBody on this object or an
  // ancestor), or nullptr when the collider is static.
  RigidBody* attachedRigidbody() const;

 protected:
  void TransformChanged(const Transform& origin, TransformChange change) override;

 private:
  friend class PhysicsWorld::Impl;
  friend class PhysicsWorldMembers;
  friend void NoteColliderFieldChanged(Collider& owner);
  // The transform of the body whose compound holds it, set by the world: a move of that body, or
  // of anything above it, as a whole leaves its place in the body as it was.
  const Transform* carrier_ = nullptr;
};

}  // namespace snake::engine
