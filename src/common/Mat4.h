#pragma once
// A 4x4 matrix of floats, column-major as GL reads it: m[column * 4 + row].

#include <array>

#include "common/Quat.h"
#include "common/Vec.h"

namespace snake {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t);
  static Mat4 Scaling(Vec3 s);
  static Mat4 Rotation(Quat q);
  // Translation * Rotation * Scale: an object's local-to-world matrix.
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // The view of a camera at `position` turned by `rotation`: it looks along its +Z with +X to the
  // right of the screen and +Y up. Eye space keeps that handedness (z grows away from the eye).
  static Mat4 View(Vec3 position, Quat rotation);
  // Eye space (z forward) to GL clip space: vertical field of view in degrees, width / height.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  // The box [left, right] x [bottom, top] x [nearPlane, farPlane] of eye space to GL clip space,
  // keeping the handedness as Perspective does.
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  float& At(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

  Vec3 TransformPoint(Vec3 p) const;  // with the perspective divide
  Vec4 operator*(Vec4 v) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace snake
