#pragma once
// The seeded random source. The same seed gives the same draws, so a headless run with the same
// input is the same run, on every platform: the engine's 32-bit words are specified exactly, and
// turning them into ranges is done here rather than by the C++ library's distributions, whose
// numbers differ from one library to the next.

#include <cstdint>
#include <random>

namespace snake::engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // Uniform in [a, b], both bounds included (either order of bounds).
  float Range(float a, float b);
  // Uniform integer in [lo, hi), as game code expects of an integer range; lo (and no draw) when
  // the range is empty.
  int RangeInt(int lo, int hi);

 private:
  // Uniform in [0, count) for count >= 1, without bias.
  std::uint32_t Below(std::uint32_t count);

  std::mt19937 engine_;
};

}  // namespace snake::engine
