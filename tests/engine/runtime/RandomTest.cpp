/*
 * Checks that equal seeds replay equal draws, and that a range given in either order bounds the
 * values drawn from it.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Random.h"

namespace {

TEST(Random, TheSameSeedGivesTheSameDraws) {
  engine::Random a(7);
  engine::Random b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(-3.0f, 5.0f), b.Range(-3.0f, 5.0f));
}

TEST(Random, RangeStaysWithinItsBoundsEitherWayRound) {
  engine::Random r(3);
  for (int i = 0; i < 10000; ++i) {
    const float v = r.Range(-0.25f, 0.75f);
    ASSERT_GE(v, -0.25f);
    ASSERT_LE(v, 0.75f);
    const float w = r.Range(2.0f, -2.0f);
    ASSERT_GE(w, -2.0f);
    ASSERT_LE(w, 2.0f);
  }
  // Equal ends leave one possible value, so the comparison can be exact.
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

}  // namespace
