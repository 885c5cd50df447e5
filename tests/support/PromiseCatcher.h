#pragma once
// Shows what a release build does with a broken promise: while a catcher lives, a broken promise
// with a way out is counted here and takes its way out instead of stopping the test.
//
//   testing_support::PromiseCatcher caught;
//   a.transform().SetParent(&b.transform());  // b is a's child
//   EXPECT_EQ(caught.count(), 1);
//   EXPECT_EQ(a.transform().parent(), nullptr);

#include <string>
#include <vector>

#include "common/Assert.h"

namespace snake::testing_support {

class PromiseCatcher {
 public:
  PromiseCatcher() : previous_(snake::SetBrokenPromiseHook({&Catch, this})) {}
  ~PromiseCatcher() { snake::SetBrokenPromiseHook(previous_); }
  PromiseCatcher(const PromiseCatcher&) = delete;
  PromiseCatcher& operator=(const PromiseCatcher&) = delete;

  int count() const { return static_cast<int>(messages_.size()); }
  // The messages of those caught, in order.
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  static void Catch(const snake::BrokenPromise& promise, void* self) {
    static_cast<PromiseCatcher*>(self)->messages_.emplace_back(promise.message);
  }
  snake::BrokenPromiseHook previous_;
  std::vector<std::string> messages_;
};

// How many broken promises a catcher sees for `broken` of them in this build: all of them where
// promises are checked, none where they are not (the way out is taken either way).
constexpr int Caught(int broken) {
  return snake::kAssertsOn ? broken : 0;
}

}  // namespace snake::testing_support
