#pragma once
// Counts heap allocations made through operator new in this program, the physics library's
// included (its pool takes blocks through operator new; see CountingAllocator.cpp).

#include <cstdint>

namespace snake::harness {

std::uint64_t HeapAllocations();
// Of those, the ones the physics library made.
std::uint64_t PhysicsLibraryAllocations();
// Writes the call stacks of the next `count` allocations to stderr.
void TraceNextAllocations(int count);

}  // namespace snake::harness
