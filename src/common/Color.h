#pragma once
// Colours: ColorF holds four floats, nominally 0..1; Rgba8 four bytes.

#include <cstdint>

namespace snake {

struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr bool operator==(const Rgba8&) const = default;
};

struct ColorF {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  static constexpr ColorF Red() { return {1, 0, 0, 1}; }
  static constexpr ColorF Green() { return {0, 1, 0, 1}; }
  static constexpr ColorF White() { return {1, 1, 1, 1}; }
  static constexpr ColorF Black() { return {0, 0, 0, 1}; }

  // Each channel divided by 255, in single precision.
  static constexpr ColorF FromRgba8(Rgba8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
  // Each channel clamped to [0, 1], scaled by 255 and rounded to nearest, halves to even.
  Rgba8 ToRgba8() const;

  constexpr bool operator==(const ColorF&) const = default;
};

// Component-wise product of r, g, b and a.
constexpr ColorF operator*(ColorF x, ColorF y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// The hexcone conversion: hue 0..1 around the whole circle (0 and 1 are red), alpha 1.
ColorF HsvToRgb(float h, float s, float v);

}  // namespace snake
