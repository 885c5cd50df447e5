/*
 * Rescales vectors by their length, testing it first so a zero vector is never divided.
 */
#include "common/Vec.h"

namespace snake {

Vec2 Vec2::ClampedToLength1() const {
  const float sq = SquaredLength();
  if (sq > 1.0f) return *this / std::sqrt(sq);
  return *this;
}

Vec3 Vec3::Normalized() const {
  const float len = Length();
  if (len > 1e-12f) return *this / len;
  return {};
}

}  // namespace snake
