#pragma once
// The seeded random source. The same seed gives the same draws, so a headless run with the same
// input is the same run.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // Uniform in [a, b], both bounds included (either order of bounds).
  float Range(float a, float b);
  // Uniform integer in [lo, hi), as game code expects of an integer range.
  int RangeInt(int lo, int hi);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
