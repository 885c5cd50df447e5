#pragma once
// Rotation quaternion (x, y, z, w). Angles are in degrees at the API, right-hand rule about
// each axis: Euler(0, 0, a) turns (0, 1, 0) into (-sin a, cos a, 0).

#include "common/Vec.h"

namespace snake {

struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Applied in the order z, then x, then y (each about the world axis).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

  // The angles Euler() would take to give this rotation, each in [0, 360).
  Vec3 EulerAngles() const;
  Quat Normalized() const;
  Quat Inverse() const { return {-x, -y, -z, w}; }  // for unit quaternions
  bool IsFinite() const;

  constexpr bool operator==(const Quat&) const = default;
};

Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
constexpr float Dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

}  // namespace snake
