/*
 * Converts between angles and quaternions, and composes and applies rotations. Degrees become
 * half-angle radians in AngleAxis, which Euler calls once per axis; EulerAngles undoes that
 * product and wraps the results. The two must keep the same axis order.
 */
#include "common/Quat.h"

#include <cmath>
#include <numbers>

namespace snake {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which the half-open range
  // excludes.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  const Vec3 n = axis.Normalized();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  const Quat qx = AngleAxis(xDeg, {1, 0, 0});
  const Quat qy = AngleAxis(yDeg, {0, 1, 0});
  const Quat qz = AngleAxis(zDeg, {0, 0, 1});
  return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of q = qy * qx * qz: read the rotation matrix entries.
  const Quat q = Normalized();
  const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex;
  float ey;
  float ez;
  // Near the poles y and z turn about the same axis and cannot be told apart: Euler(90, 30, 10)
  // reads back as (90, 20, 0). The branch also keeps a rounded sine above 1 away from asin.
  if (std::fabs(sinX) >= 0.99999f) {
    // Gimbal lock: put the whole remaining turn into y.
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
    ey = -ey;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::Normalized() const {
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  // Too short to hold a direction, so it counts as no turn.
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

bool Quat::IsFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

// The product applies b first, then a.
Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
  // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
  const Vec3 u{q.x, q.y, q.z};
  // This shortcut holds for unit quaternions only; q is not normalised here.
  const Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

}  // namespace snake
