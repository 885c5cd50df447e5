// The checked form of the promises, as the test build compiles them (AssertWayOutTest.cpp has the
// release form).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromiseCatcher.h"
#include "common/Assert.h"

using namespace snake;

namespace {
using testing_support::PromiseCatcher;

// Shared by the tests that count evaluations, so each of them sets it to zero before its first
// call.
int conditionsAsked = 0;

bool Even(int n) {
  ++conditionsAsked;
  return n % 2 == 0;
}

// -1 for an odd number: the way out.
int Halve(int even) {
  // The last argument is a statement run in this function when the condition fails, so Halve(3)
  // returns -1 and never reaches the division.
  SNAKE_ASSERT_OR(Even(even), "halves only an even number", return -1);
  return even / 2;
}

void SkipUnlessChecked() {
  if (!snake::kAssertsOn) GTEST_SKIP() << "this build takes the way out (configure with -DSNAKE_ASSERTS=ON)";
}

TEST(Assert, AKeptPromiseGoesOnAndItsConditionIsAskedOnce) {
  conditionsAsked = 0;
  EXPECT_EQ(Halve(8), 4);
  EXPECT_EQ(conditionsAsked, 1);
}

TEST(AssertDeathTest, ABrokenPromiseStopsWithItsMessageConditionAndPlace) {
  SkipUnlessChecked();
  // The text is a regular expression, hence the escaped dot and parentheses; the line number is
  // matched by pattern so that moving code does not break the test.
  EXPECT_DEATH(Halve(3), "AssertTest\\.cpp:[0-9]+: assertion failed: halves only an even number \\(Even\\(even\\)\\)");
}

TEST(AssertDeathTest, APromiseWithNoWayOutStopsEvenWhileACatcherLives) {
  PromiseCatcher caught;
  EXPECT_DEATH(SNAKE_ASSERT(Even(3), "three is odd"), "assertion failed: three is odd");
}

TEST(Assert, ACatcherSeesEachBrokenPromiseAndTheWayOutIsTaken) {
  SkipUnlessChecked();
  conditionsAsked = 0;
  PromiseCatcher caught;
  EXPECT_EQ(Halve(3), -1);
  EXPECT_EQ(caught.count(), 1);
  EXPECT_EQ(caught.messages(), std::vector<std::string>{"halves only an even number"});
  EXPECT_EQ(Halve(6), 3);
  EXPECT_EQ(caught.count(), 1) << "a kept promise is not counted";
  EXPECT_EQ(conditionsAsked, 2);
}

TEST(AssertDeathTest, ACatcherPutsBackTheOneBeforeItAndAtLastTheStop) {
  SkipUnlessChecked();
  {
    PromiseCatcher outer;
    {
      PromiseCatcher inner;
      // Only the innermost catcher hears a broken promise. This one goes to inner, so outer counts
      // just the call made after inner's scope has closed, and once both are gone the stop is
      // back.
      Halve(1);
      EXPECT_EQ(inner.count(), 1);
    }
    Halve(1);
    EXPECT_EQ(outer.count(), 1);
  }
  EXPECT_DEATH(Halve(1), "halves only an even number");
}

}  // namespace
