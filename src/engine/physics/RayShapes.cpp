/*
 * Finds where a ray first enters a sphere or a box. The sphere test solves a quadratic and takes
 * the nearer root; the box test brings the ray into the box's own frame and intersects the
 * stretches in which it lies between each pair of faces. Both turn down an origin strictly inside
 * before they look for an entry, and an entry past maxDistance is no hit.
 */
#include "engine/physics/RayShapes.h"

#include <cmath>
#include <limits>
#include <utility>

namespace snake::engine {

std::optional<RayShapeHit> RaySphere(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center, float radius) {
  const Vec3 m = origin - center;
  // With a unit direction the entry solves t*t + 2*b*t + c = 0. Starting 5 units from the centre
  // of a sphere of radius 1 and heading for it, c is 24, b is -5 and the discriminant 1, so t is
  // 4.
  const float c = m.SquaredLength() - radius * radius;
  if (c < 0.0f) return std::nullopt;  // the origin is inside
  const float b = Dot(m, direction);
  if (b > 0.0f) return std::nullopt;  // outside and heading away
  const float discriminant = b * b - c;
  if (discriminant < 0.0f) return std::nullopt;
  // The nearer root cannot be negative here except by rounding, which the clamp removes.
  const float t = std::fmax(-b - std::sqrt(discriminant), 0.0f);
  if (t > maxDistance) return std::nullopt;
  const Vec3 point = origin + direction * t;
  const Vec3 outward = point - center;
  // With radius 0 the point can fall on the centre, which leaves nothing to normalize.
  return RayShapeHit{t, outward.SquaredLength() > 0.0f ? outward.Normalized() : -direction};
}

std::optional<RayShapeHit> RayBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center, Quat rotation,
                                  Vec3 halfExtents) {
  // Most boxes are not turned (a level's platforms); turning by nothing changes no value.
  const bool turned = !(rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 1.0f);
  const Quat toLocal = rotation.Inverse();
  const Vec3 o = turned ? toLocal * (origin - center) : origin - center;
  const Vec3 d = turned ? toLocal * direction : direction;
  const float oa[3] = {o.x, o.y, o.z};
  const float da[3] = {d.x, d.y, d.z};
  const float ha[3] = {halfExtents.x, halfExtents.y, halfExtents.z};

  if (std::fabs(oa[0]) < ha[0] && std::fabs(oa[1]) < ha[1] && std::fabs(oa[2]) < ha[2]) return std::nullopt;

  // The latest entry and the earliest exit over the three axes. From x = -3 along +x into a box of
  // half extent 1, the x faces give 2 and 4, so the ray enters at 2.
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (da[axis] == 0.0f) {
      // Parallel to this pair of faces: it must already lie between them.
      if (std::fabs(oa[axis]) > ha[axis]) return std::nullopt;
      continue;
    }
    const float inverse = 1.0f / da[axis];
    float near = (-ha[axis] - oa[axis]) * inverse;
    float far = (ha[axis] - oa[axis]) * inverse;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = axis;
    }
    exit = far < exit ? far : exit;  // fmin: exit is never NaN, and a NaN far leaves it
    if (enter > exit) return std::nullopt;
  }
  // A negative entry means the box is behind, or the ray leaves from its surface. No axis is set
  // when the direction is zero.
  if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return std::nullopt;

  float n[3] = {0.0f, 0.0f, 0.0f};
  // The face entered looks against the ray: moving towards +x it is the -x face. Rotation keeps
  // lengths, so only the normal has to be turned back.
  n[enterAxis] = da[enterAxis] > 0.0f ? -1.0f : 1.0f;
  const Vec3 normal{n[0], n[1], n[2]};
  return RayShapeHit{enter, turned ? rotation * normal : normal};
}

}  // namespace snake::engine
