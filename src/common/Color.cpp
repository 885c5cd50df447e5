/*
 * Converts float colours to bytes, and hue, saturation and value to RGB. Only the byte conversion
 * clamps its channels; HsvToRgb wraps the hue and passes v on unclamped.
 */
#include "common/Color.h"

#include <algorithm>
#include <cmath>

namespace snake {

namespace {
std::uint8_t ToByte(float channel) {
  // NaN counts as 0; nearbyint rounds halves to even in the default rounding mode.
  const float c = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::nearbyint(c * 255.0f));
}
}  // namespace

Rgba8 ColorF::ToRgba8() const {
  return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

ColorF HsvToRgb(float h, float s, float v) {
  if (s <= 0.0f) return {v, v, v, 1.0f};
  float sector = h * 6.0f;
  sector = std::fmod(sector, 6.0f);
  if (sector < 0.0f) sector += 6.0f;
  // A tiny negative hue plus 6 can round to exactly 6; the cap keeps it in sector 5 with f = 1,
  // which is red again.
  const int i = std::min(static_cast<int>(sector), 5);
  const float f = sector - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  // Hue 0.5 with s = v = 1 gives i = 3, f = 0, p = 0, q = 1: cyan.
  switch (i) {
    case 0:
      return {v, t, p, 1.0f};
    case 1:
      return {q, v, p, 1.0f};
    case 2:
      return {p, v, t, 1.0f};
    case 3:
      return {p, q, v, 1.0f};
    case 4:
      return {t, p, v, 1.0f};
    default:
      return {v, p, q, 1.0f};
  }
}

}  // namespace snake
