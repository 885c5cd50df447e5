/*
 * Checks how a Result is made and read. It converts implicitly from a value or an Error, ok() and
 * the bool conversion tell which it holds, and error() gives the place and reason back. Halve
 * supplies both outcomes for the int cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Result.h"

using namespace snake;

namespace {

using snake::Error;
using snake::Result;

Result<int> Halve(int n) {
  if (n % 2 != 0) return Error::At("n", std::to_string(n) + " is odd");
  return n / 2;
}

TEST(Result, HoldsTheValueOrTheErrorWithItsPlace) {
  const Result<int> even = Halve(8);
  ASSERT_TRUE(even.ok());
  EXPECT_EQ(*even, 4);

  const Result<int> odd = Halve(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error().place, "n");
  EXPECT_EQ(odd.error().reason, "7 is odd");
}

TEST(Result, AStringValueIsNotTakenForAnError) {
  const Result<std::string> text = std::string("cannot read");
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "cannot read");
}

TEST(Result, GivesUpAValueThatCanOnlyBeMoved) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(3);
  // std::move makes value() run on an rvalue, which is what lets the unique_ptr be moved out; a
  // copy would not compile.
  std::unique_ptr<int> taken = std::move(made).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 3);
}

TEST(Result, VoidSucceedsUntilGivenAnError) {
  const Result<void> done;
  EXPECT_TRUE(done.ok());
  const Result<void> failed = Error::Because("disk full");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().Message(), "disk full");
}

TEST(Error, MessageNamesThePlaceOnlyWhenThereIsOne) {
  EXPECT_EQ(Error::At("progress.json", "not a regular file").Message(), "progress.json: not a regular file");
  EXPECT_EQ(Error::Because("not a regular file").Message(), "not a regular file");
}

TEST(ResultDeathTest, AskingAFailureForItsValueIsABrokenPromise) {
  const Result<int> odd = Halve(3);
  // The expected text is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH((void)odd.value(), "value\\(\\) of a failed result");
}

}  // namespace
