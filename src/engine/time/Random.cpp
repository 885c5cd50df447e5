#include "engine/time/Random.h"

namespace snake::engine {

std::uint32_t Random::Below(std::uint32_t count) {
  // Multiply and keep the high word; the few words whose low word falls under 2^32 mod count
  // would favour some results, so those are drawn again. These are the numbers recordings were
  // made with: the draw count and every result must stay as they are.
  const auto word = [this] { return static_cast<std::uint32_t>(engine_()); };
  std::uint64_t product = std::uint64_t{word()} * count;
  auto low = static_cast<std::uint32_t>(product);
  if (low < count) {
    const std::uint32_t threshold = (0u - count) % count;
    while (low < threshold) {
      product = std::uint64_t{word()} * count;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

float Random::Range(float a, float b) {
  // 2^24 + 1 equally likely steps from 0 to 1 inclusive: both ends can come up exactly.
  constexpr std::uint32_t kSteps = 1u << 24;
  const float u = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  if (u >= 1.0f) return b;
  return a + (b - a) * u;
}

int Random::RangeInt(int lo, int hi) {
  if (hi <= lo) return lo;
  // The span fits 32 bits unsigned; the result wraps back into [lo, hi) the same way.
  const std::uint32_t count = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
  return static_cast<int>(static_cast<std::uint32_t>(lo) + Below(count));
}

}  // namespace snake::engine
