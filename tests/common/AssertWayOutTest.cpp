// The release form of the promises, whatever this build's setting: a broken promise takes its way
// out, quietly, and never stops the program.

#include <gtest/gtest.h>

#undef SNAKE_ASSERTS
#define SNAKE_ASSERTS 0
#include "common/Assert.h"

using namespace snake;

namespace {

int conditionsAsked = 0;
int handlerCalls = 0;

bool Even(int n) {
  ++conditionsAsked;
  return n % 2 == 0;
}

int Halve(int even) {
  SNAKE_ASSERT_OR(Even(even), "halves only an even number", return -1);
  return even / 2;
}

int LayerOrZero(int layer) {
  SNAKE_ASSERT_OR(layer >= 0 && layer < 32, "a layer is one of the 32", layer = 0);
  return layer;
}

TEST(AssertWayOut, ABrokenPromiseTakesItsWayOutWithoutStoppingOrTellingTheHandler) {
  static_assert(!snake::kAssertsOn);
  const snake::BrokenPromiseHook previous =
      snake::SetBrokenPromiseHook({[](const snake::BrokenPromise&, void*) { ++handlerCalls; }, nullptr});
  conditionsAsked = 0;
  EXPECT_EQ(Halve(3), -1);
  EXPECT_EQ(Halve(10), 5);
  EXPECT_EQ(conditionsAsked, 2) << "each condition is asked once";
  EXPECT_EQ(handlerCalls, 0);
  snake::SetBrokenPromiseHook(previous);
  // With no handler at all, still no stop.
  EXPECT_EQ(Halve(5), -1);
}

TEST(AssertWayOut, AWayOutMayBeAValueToGoOnWith) {
  EXPECT_EQ(LayerOrZero(7), 7);
  EXPECT_EQ(LayerOrZero(31), 31);
  EXPECT_EQ(LayerOrZero(32), 0);
  EXPECT_EQ(LayerOrZero(-1), 0);
}

}  // namespace
