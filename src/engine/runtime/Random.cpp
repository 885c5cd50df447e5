#include "engine/runtime/Random.h"

namespace engine {

float Random::Range(float a, float b) {
  // 2^24 + 1 equally likely steps from 0 to 1 inclusive: both ends can come up exactly.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint32_t> dist(0, kSteps);
  const float u = static_cast<float>(dist(engine_)) / static_cast<float>(kSteps);
  if (u >= 1.0f) return b;
  return a + (b - a) * u;
}

int Random::RangeInt(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> dist(lo, hi - 1);
  return dist(engine_);
}

}  // namespace engine
