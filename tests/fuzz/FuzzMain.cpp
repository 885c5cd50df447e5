// The libFuzzer entry point; SNAKE_FUZZ_TARGET names the input kind this binary feeds.

#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

using namespace snake;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SNAKE_FUZZ_TARGET(data, size);
  return 0;
}
