#pragma once
// What a ray cast found: the nearest collider on the ray and where the ray met it.

#include "common/Vec.h"

namespace snake::engine {

class Collider;
class RigidBody;

struct RayHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the body that carries the collider; nullptr for a static one
  float distance = 0.0f;           // world units from the origin along the ray
  Vec3 point{};                    // world position of the hit
  Vec3 normal{};                   // unit surface normal at the hit, facing the ray
};

}  // namespace snake::engine
