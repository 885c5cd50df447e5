#pragma once
// Counts heap allocations made through operator new in this program (the bench binary replaces
// the global operator new and delete; see CountingAllocator.cpp).

#include <cstdint>

namespace harness {

std::uint64_t HeapAllocations();
// Writes the call stacks of the next `count` allocations to stderr.
void TraceNextAllocations(int count);

}  // namespace harness
