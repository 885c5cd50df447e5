/*
 * Pins the random generator to exact draws, so that a seed keeps meaning the same run. Tables give
 * the expected integers and floats for several seeds and ranges, and a hash over thousands of
 * draws covers long runs. The generator is one sequence shared by both kinds of draw, so how many
 * words each call takes matters as much as the value it returns.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/time/Random.h"

using namespace snake;

namespace {

TEST(Random, TheSameSeedGivesTheSameDraws) {
  engine::Random a(7);
  engine::Random b(7);
  // Exact float equality is meant here: equal seeds must give the same bits, not merely close
  // values.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(-3.0f, 5.0f), b.Range(-3.0f, 5.0f));
}

TEST(Random, RangeStaysWithinItsBoundsEitherWayRound) {
  engine::Random r(3);
  for (int i = 0; i < 10000; ++i) {
    const float v = r.Range(-0.25f, 0.75f);
    ASSERT_GE(v, -0.25f);
    ASSERT_LE(v, 0.75f);
    // The bounds are given high to low here, and the draws must still lie between them.
    const float w = r.Range(2.0f, -2.0f);
    ASSERT_GE(w, -2.0f);
    ASSERT_LE(w, 2.0f);
  }
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

// The sequences below are what every recording and every level's colours were made with. They
// must come out the same on every platform and C++ library, draw for draw.
struct IntCase {
  std::uint32_t seed;
  // hi itself is never drawn: 0 to 5 gives 0 up to 4, and 3 to 4 gives only 3. When hi is not
  // above lo, as in 5 to 2, the draw is lo. The width can be too large for an int: INT_MIN to
  // INT_MAX spans 2^32 - 1 values.
  int lo, hi;
  std::vector<int> draws;
};

TEST(Random, IntegerRangesGiveTheRecordedSequences) {
  const IntCase cases[] = {
      {1, 0, 5, {2, 4, 3, 4, 0, 0}},
      {7, 0, 5, {0, 1, 3, 1, 2, 4}},
      {12345, 0, 1000, {929, 890, 316, 130, 183, 39}},
      {4294967295u, 0, 1000, {97, 111, 912, 562, 789, 526}},
      {1, 3, 4, {3, 3, 3, 3, 3, 3}},
      {1, 5, 5, {5, 5, 5, 5, 5, 5}},
      {1, 5, 2, {5, 5, 5, 5, 5, 5}},
      {1, -10, -3, {-8, -4, -5, -4, -10, -10}},
      {4294967295u, -3, 3, {-3, -3, 2, 0, 1, 0}},
      {1, INT_MIN, INT_MAX, {-356387804, 2135392490, 946286475, 1857819719, -2146992386, -1597193336}},
      // 2^31 + 1 values: nearly half of all words are drawn again.
      {7, -1073741824, 1073741825, {-909871017, -132265183, -95380685, 1026474670, -412289444, 82669255}},
      {12345, -1073741824, 1073741825, {922593521, -394330482, -793050048, -988358956, 701016255, 68886801}},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " [" << c.lo << ", " << c.hi << ")");
    engine::Random r(c.seed);
    std::vector<int> got;
    // The draws are made in order from one generator, so a call that takes one word too many
    // shifts every later value.
    for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(r.RangeInt(c.lo, c.hi));
    EXPECT_EQ(got, c.draws);
  }
}

struct FloatCase {
  std::uint32_t seed;
  // Both ends can be drawn, unlike the integer range, and a may be the larger one.
  float a, b;
  // Written as hex floats, which state the exact bits with no decimal rounding.
  std::vector<float> draws;
};

TEST(Random, FloatRangesGiveTheRecordedSequences) {
  const FloatCase cases[] = {
      {1, 0.0f, 1.0f, {0x1.ab07dp-2f, 0x1.fe8f02p-1f, 0x1.70ce6p-1f, 0x1.dd782ap-1f, 0x1.df8p-14f}},
      {7, -3.0f, 5.0f, {-0x1.31dc4p+1f, -0x1.2e68ep+0f, 0x1.9ea308p+1f, -0x1.cafacp-2f, 0x1.03b96p-1f}},
      {12345, 2.0f, -2.0f, {-0x1.b7ed48p+0f, -0x1.8f84b8p+0f, 0x1.781018p-1f, 0x1.7a27ep+0f, 0x1.43aaccp+0f}},
      {4294967295u, -1e6f, 1e6f, {-0x1.88fp+19f, -0x1.7b4a56p+19f, 0x1.92b7b4p+19f, 0x1.e9cacp+16f, 0x1.1a42d4p+19f}},
      {1, 1.5f, 1.5f, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f}},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " [" << c.a << ", " << c.b << "]");
    engine::Random r(c.seed);
    std::vector<float> got;
    for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(r.Range(c.a, c.b));
    EXPECT_EQ(got, c.draws);
  }
}

// Draws a float range n times from `seed` and gives the nth draw.
float NthDraw(std::uint32_t seed, int n, float a, float b) {
  engine::Random r(seed);
  for (int i = 0; i < n; ++i) r.Range(a, b);
  // n draws are thrown away first, so n counts from 0: an n of 617 returns the 618th draw.
  return r.Range(a, b);
}

TEST(Random, BothEndsOfAFloatRangeComeUpExactly) {
  EXPECT_EQ(NthDraw(12837, 617, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(NthDraw(10694, 743, 0.0f, 1.0f), 1.0f);
  // The same seed and place give the low end of another range too, so the end is reached whatever
  // the scaling.
  EXPECT_EQ(NthDraw(12837, 617, -2.5f, 7.0f), -2.5f);
  EXPECT_EQ(NthDraw(10694, 743, -2.5f, 7.0f), 7.0f);
}

TEST(Random, MixedDrawsKeepTheirPlaceInTheSequence) {
  // An empty integer range takes no word from the generator; a one-point float range does.
  engine::Random r(1);
  std::vector<float> got;
  for (int i = 0; i < 4; ++i) {
    // This draw returns 4 and leaves the generator where it was, so the float after it is the
    // first real draw of the round.
    got.push_back(static_cast<float>(r.RangeInt(4, 4)));
    got.push_back(r.Range(0.0f, 10.0f));
    got.push_back(static_cast<float>(r.RangeInt(0, 3)));
  }
  // Read in threes, one for each round: the empty range's 4, the float, then the integer below 3.
  const std::vector<float> want{4, 0x1.0ae4e2p+2f, 2, 4, 0x1.cd01f8p+2f, 2, 4, 0x1.2bbp-10f, 0, 4, 0x1.82fc58p+1f, 2};
  EXPECT_EQ(got, want);
}

TEST(Random, LongRunsGiveTheRecordedSequences) {
  // Thousands of draws pass through the redraw of both ranges many times over.
  const std::pair<std::uint32_t, std::uint64_t> cases[] = {
      {1, 1733496717488209475ull},
      {7, 10064074641352557298ull},
      {12345, 3990828277390306949ull},
      {4294967295u, 4451494255010676604ull},
  };
  for (const auto& [seed, want] : cases) {
    SCOPED_TRACE(seed);
    engine::Random r(seed);
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 4000; ++i) {
      const float f = r.Range(0.0f, 1.0f);
      std::uint32_t bits = 0;
      // Hashing the float's bits rather than its value makes even a change in the last bit show.
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
      // This range redraws often, so the number of words taken varies and a wrong redraw rule
      // would shift all that follows. The cast gives negative draws a defined 32-bit pattern to
      // hash.
      h = (h ^ static_cast<std::uint32_t>(r.RangeInt(-1073741824, 1073741825))) * 1099511628211ull;
    }
    EXPECT_EQ(h, want);
  }
}

}  // namespace
