#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

namespace fuzz {

void Check(bool condition, const std::string& message) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
  std::abort();
}

}  // namespace fuzz
