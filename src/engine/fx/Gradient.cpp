/*
 * Blends sorted colour keys and alpha keys into one colour. The constructor sorts both lists by
 * time, which the binary search in UpperKey relies on. Evaluate then searches each list on its
 * own, so colour and alpha keys need not share times or counts.
 */
#include "engine/fx/Gradient.h"

#include <algorithm>
#include <cmath>

namespace snake::engine {
namespace {
// Index of the first key whose time is greater than t, found in a sorted list.
template <class Key>
std::size_t UpperKey(const std::vector<Key>& keys, float t) {
  // Strictly greater, so a t equal to a key's time counts as past it: with keys at 0, 0.5, 0.5 and
  // 1, t = 0.5 gives 3, and the later 0.5 key becomes the left end.
  return static_cast<std::size_t>(
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; }) - keys.begin());
}

// Where t lies between two keys, 0..1; two keys at the same time step to the later one.
float Fraction(float t, float t0, float t1) {
  const float span = t1 - t0;
  return span > 0.0f ? (t - t0) / span : 1.0f;
}
}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(), byTime);
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), byTime);
}

Gradient Gradient::Linear(ColorF from, ColorF to) {
  return Gradient({{0.0f, from.r, from.g, from.b}, {1.0f, to.r, to.g, to.b}}, {{0.0f, from.a}, {1.0f, to.a}});
}

ColorF Gradient::Evaluate(float t) const {
  // std::clamp would let NaN through; each comparison in the search would then be false and the
  // last key would win.
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  ColorF out = ColorF::White();

  if (!colorKeys_.empty()) {
    const std::size_t i = UpperKey(colorKeys_, t);
    if (i == 0) {
      out = {colorKeys_.front().r, colorKeys_.front().g, colorKeys_.front().b, 1.0f};
    } else if (i == colorKeys_.size()) {
      out = {colorKeys_.back().r, colorKeys_.back().g, colorKeys_.back().b, 1.0f};
    } else {
      const GradientColorKey& a = colorKeys_[i - 1];
      const GradientColorKey& b = colorKeys_[i];
      // Keys at 0.2 and 0.6 with t = 0.3 give k = 0.1 / 0.4 = 0.25, a quarter of the way from a to
      // b.
      const float k = Fraction(t, a.time, b.time);
      out = {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f};
    }
  }

  if (!alphaKeys_.empty()) {
    const std::size_t i = UpperKey(alphaKeys_, t);
    if (i == 0) {
      out.a = alphaKeys_.front().alpha;
    } else if (i == alphaKeys_.size()) {
      out.a = alphaKeys_.back().alpha;
    } else {
      const GradientAlphaKey& a = alphaKeys_[i - 1];
      const GradientAlphaKey& b = alphaKeys_[i];
      out.a = a.alpha + (b.alpha - a.alpha) * Fraction(t, a.time, b.time);
    }
  }
  return out;
}

}  // namespace snake::engine
