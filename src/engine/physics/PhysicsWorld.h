#pragma once
// The rigid-body world of one scene: a fixed tick with gravity, the scene's layer collision
// matrix, ray casts and trigger entries. Components reach it with scene().System<PhysicsWorld>().
//
// The world follows the scene lazily: its colliders and bodies tell it what changed as it changes
// (parents, activation, layers, enabled colliders and bodies, transforms written by code, the
// colliders' fields), and before each tick and each query it takes up those changes and only
// those, so a query always sees the scene as it is and the cost does not grow with the colliders
// nothing touched.

#include <cstdint>
#include <memory>

#include "common/Vec.h"
#include "engine/physics/RayHit.h"
#include "engine/scene/SceneSettings.h"
#include "engine/scene/SceneSystem.h"

namespace snake::engine {

class Scene;

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
  // Longer rays (an infinite length included) are cut to this length.
  static constexpr float kMaximumRayLength = 100000.0f;
  // A body of at least this many solid colliders gets Bullet's tree of its compound's children,
  // so a contact tests only the children near it. Below, the plain list costs less: measured on
  // chains lying on platforms (bench_bare_bullet --child-tree), the tree pays from 8 to 24
  // children depending on the ground. The snake's chain (at most 14) never gets one.
  static constexpr int kCompoundTreeFrom = 24;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One tick of fixedDeltaTime seconds; trigger entries found in it go out in AfterSimulate.
  void Simulate(float fixedDeltaTime) override;
  void AfterSimulate() override;

  // The nearest collider on the layers of `mask` that the ray from origin along unitDirection
  // meets within length. A collider that contains the origin is not reported; trigger colliders
  // count only when the scene's settings say queries hit triggers. A direction that is not quite
  // of unit length is normalised; a zero one finds nothing. Fills *hit when given.
  bool Raycast(Vec3 origin, Vec3 unitDirection, float length, LayerMask mask, RayHit* hit = nullptr);
  // Ray casts answered since the world was made, hits and misses alike.
  std::uint64_t raycastCount() const;

  class Impl;

 private:
  // Colliders and bodies reach the world through this (detail/PhysicsWorldMembers.h).
  friend class PhysicsWorldMembers;
  std::unique_ptr<Impl> impl_;
};

}  // namespace snake::engine
