#include "common/MathUtil.h"

#include <cmath>

namespace snake {

Quat Lerp(Quat a, Quat b, float t) {
  const float k = Clamp01(t);
  if (k >= 1.0f) return b;
  // Same rotation, shorter way round.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float j = 1.0f - k;
  return Quat{a.x * j + b.x * sign * k, a.y * j + b.y * sign * k, a.z * j + b.z * sign * k, a.w * j + b.w * sign * k}
      .Normalized();
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 d = target - current;
  const float sq = d.SquaredLength();
  if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
  const float dist = std::sqrt(sq);
  return current + d / dist * maxDistance;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  if (!(dt > 0.0f)) return current;
  // The usual closed-form approximation of a critically damped spring (exp via a Pade-like series).
  const float t = smoothTime > 0.0001f ? smoothTime : 0.0001f;
  const float omega = 2.0f / t;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 change = current - target;
  const Vec3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  Vec3 next = target + (change + temp) * decay;
  // Never past the target: if the step crossed it, stop on it.
  if (Dot(target - current, next - target) > 0.0f) {
    next = target;
    velocity = {0.0f, 0.0f, 0.0f};
  }
  return next;
}

}  // namespace snake
