#pragma once
// A colour gradient over the time range 0..1: colour keys and alpha keys, each list sorted by time.
// Between two keys the value is linear; before the first key and after the last the end key's
// value holds. Without colour keys the colour is white, without alpha keys the alpha is 1.

#include <vector>

#include "common/Color.h"

namespace snake::engine {

struct GradientColorKey {
  float time = 0.0f;
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;

  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float time = 0.0f;
  float alpha = 1.0f;

  bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
 public:
  Gradient() = default;
  // Keys may come in any order; keys of equal time keep their given order.
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  // Two colour keys and two alpha keys, from `from` at 0 to `to` at 1.
  static Gradient Linear(ColorF from, ColorF to);

  // The colour at time t; t is clamped to [0, 1] first (NaN counts as 0).
  ColorF Evaluate(float t) const;

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace snake::engine
