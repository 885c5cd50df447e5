#pragma once
// The physics library's memory. Bullet allocates a broadphase proxy and tree nodes each time an
// object enters its world and frees them when it leaves, and the snake's spheres move between its
// body and the static world every time it lands or takes off. Routed through a pool that keeps
// freed blocks for reuse, steady play takes nothing from the heap once the pool has grown.

#include <cstddef>
#include <cstdint>

namespace snake::engine::bullet {

// Installs the pool as Bullet's allocator, once per process. It must run before Bullet allocates
// anything (the physics world does it first thing). Under AddressSanitizer it does nothing, so
// the sanitizer still sees every block Bullet uses after freeing it.
void UseRecyclingAllocator();

// Whether Bullet's allocations go through the pool (not in sanitizer builds).
bool RecyclingAllocatorInUse();

// Gives every slab back to the heap when no block of them is in use (no physics world is left),
// and returns how many went back; the pool grows again when it is next used. Runs by itself at
// exit.
std::size_t ReleaseUnusedMemory();

// Allocations the pool has made from the heap so far (through operator new): slabs of small
// blocks, and each block too large to pool.
std::uint64_t HeapBlocksTaken();

}  // namespace snake::engine::bullet
