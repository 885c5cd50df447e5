/*
 * Reports a failed check, then aborts: no unwinding, no destructors.
 */
#include "common/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace snake {

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
  // abort() need not flush open streams.
  std::fflush(stderr);
  std::abort();
}

}  // namespace snake
