/*
 * Turns an sRGB colour into what a colour-blind viewer sees, and weighs its brightness. Both the
 * matrices and the luminance weights hold for linear light, so colours are decoded first, and
 * Simulate encodes its result again, ready for Luminance or a picture.
 */
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

using namespace snake;

namespace snake::colourcheck {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Each row sums to about 1 (0.152286 + 1.052583 - 0.204868), so greys and white stay as they are.
constexpr Matrix kProtanopia{
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeuteranopia{
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};

float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToEncoded(float c) {
  // The matrices can leave 0..1: pure blue gives a red of -0.204868 for protanopia, which becomes
  // 0.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

Rgb Simulate(Rgb colour, Vision vision) {
  if (vision == Vision::Normal) return colour;
  const Matrix& m = vision == Vision::Protanopia ? kProtanopia : kDeuteranopia;
  const float in[3] = {ToLinear(colour.r), ToLinear(colour.g), ToLinear(colour.b)};
  float out[3];
  for (int row = 0; row < 3; ++row) out[row] = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
  return {ToEncoded(out[0]), ToEncoded(out[1]), ToEncoded(out[2])};
}

float Luminance(Rgb colour) {
  return 0.2126f * ToLinear(colour.r) + 0.7152f * ToLinear(colour.g) + 0.0722f * ToLinear(colour.b);
}

const char* Name(Vision vision) {
  switch (vision) {
    case Vision::Normal:
      return "normal";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
  }
  return "?";
}

}  // namespace snake::colourcheck
