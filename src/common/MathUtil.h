#pragma once
// The small helpers the game's formulas are written in.

#include "common/Color.h"
#include "common/Quat.h"
#include "common/Vec.h"

namespace snake {

constexpr float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

// Linear interpolations with the factor clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
constexpr ColorF Lerp(ColorF a, ColorF b, float t) {
  const float k = Clamp01(t);
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * Clamp01(t);
}
// Component-wise lerp along the shorter arc, normalised; t of 1 or more gives b itself.
Quat Lerp(Quat a, Quat b, float t);

// target if it is within maxDistance (or exactly here); otherwise maxDistance along the line.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);

// Critically damped step towards target with time constant smoothTime. Never overshoots;
// a dt of zero returns current and leaves velocity unchanged. velocity is carried in and out.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

}  // namespace snake
