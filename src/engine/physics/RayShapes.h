#pragma once
// Exact ray tests against the two collider shapes, in world space. We decide ourselves what a ray
// that starts inside a shape sees (nothing), rather than leaning on each physics shape's own ray
// behaviour, which differs from shape to shape and counts collision margins.

#include <optional>

#include "common/Quat.h"
#include "common/Vec.h"

namespace snake::engine {

struct RayShapeHit {
  float distance = 0.0f;
  Vec3 normal{};
};

// The ray from origin along the unit vector direction, up to maxDistance. No hit when the origin
// lies strictly inside the shape; an origin on the surface heading in hits at distance 0.
std::optional<RayShapeHit> RaySphere(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center, float radius);
std::optional<RayShapeHit> RayBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center, Quat rotation,
                                  Vec3 halfExtents);

}  // namespace snake::engine
