#include "common/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace snake {
namespace {
// The one process-wide setting of the engine: a broken promise can come from any floor, below the
// services, and tests only ever set it for the length of one case.
BrokenPromiseHook hook;
}  // namespace

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
  // abort() need not flush open streams.
  std::fflush(stderr);
  std::abort();
}

void PromiseBroken(const BrokenPromise& promise) {
  if (!hook.handler) AssertionFailed(promise.condition, promise.message, promise.file, promise.line);
  hook.handler(promise, hook.context);
}

BrokenPromiseHook SetBrokenPromiseHook(BrokenPromiseHook next) {
  const BrokenPromiseHook previous = hook;
  hook = next;
  return previous;
}

}  // namespace snake
