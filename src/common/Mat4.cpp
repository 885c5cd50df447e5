/*
 * Builds affine, view and projection matrices for column vectors and applies them to points. A
 * default Mat4 is the identity, so the affine builders fill in just the entries they need, while
 * Perspective clears it first. In a product a * b, b acts on the point first, so a full chain
 * reads Perspective * View * TRS.
 */
#include "common/Mat4.h"

#include <cmath>

namespace snake {

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
  Mat4 r;
  r.At(0, 0) = s.x;
  r.At(1, 1) = s.y;
  r.At(2, 2) = s.z;
  return r;
}

Mat4 Mat4::Rotation(Quat q) {
  // Columns are the images of the unit axes, so the matrix agrees with Quat * Vec3.
  const Vec3 axes[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    r.At(0, c) = axes[c].x;
    r.At(1, c) = axes[c].y;
    r.At(2, c) = axes[c].z;
  }
  return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotation(q);
  const float k[3] = {s.x, s.y, s.z};
  for (int c = 0; c < 3; ++c) {
    // Scaling whole columns equals Rotation * Scaling; scaling rows would stretch the object after
    // its turn.
    for (int row = 0; row < 3; ++row) r.At(row, c) *= k[c];
  }
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // The inverse of the camera's rigid pose: the transposed rotation, then the moved origin.
  const Mat4 rot = Rotation(rotation);
  Mat4 r;
  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 3; ++c) r.At(row, c) = rot.At(c, row);
  }
  for (int row = 0; row < 3; ++row) {
    // Reads the transposed rotation written above, so that loop must run first. With no turn and
    // position (0, 0, 5) the column is (0, 0, -5), which takes the camera to the origin.
    r.At(row, 3) = -(r.At(row, 0) * position.x + r.At(row, 1) * position.y + r.At(row, 2) * position.z);
  }
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  Mat4 r;
  // The identity's 1 at (3, 3) must go, so that w comes out as eye z alone.
  r.m.fill(0.0f);
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  // GL's clip space already has z growing into the screen, as our eye space does: no flip.
  r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  // With planes 1 and 3 the entries are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 =
  // 1.
  r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  r.At(3, 2) = 1.0f;
  return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Mat4 r;
  r.At(0, 0) = 2.0f / (right - left);
  r.At(1, 1) = 2.0f / (top - bottom);
  r.At(2, 2) = 2.0f / (farPlane - nearPlane);
  // For left 0 and right 4 the scale is 0.5 and the offset -1, so 0 maps to -1 and 4 to 1.
  r.At(0, 3) = -(right + left) / (right - left);
  r.At(1, 3) = -(top + bottom) / (top - bottom);
  r.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  const float in[4] = {v.x, v.y, v.z, v.w};
  float out[4] = {0, 0, 0, 0};
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 4; ++c) out[row] += At(row, c) * in[c];
  }
  return {out[0], out[1], out[2], out[3]};
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  const Vec4 h = *this * Vec4{p.x, p.y, p.z, 1.0f};
  // A w of 0 has no finite image; dividing by 1 instead returns the undivided coordinates.
  const float w = h.w != 0.0f ? h.w : 1.0f;
  return {h.x / w, h.y / w, h.z / w};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, c);
      r.At(row, c) = sum;
    }
  }
  return r;
}

}  // namespace snake
