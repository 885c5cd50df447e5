// Replaces the global operator new and delete of the program this file is linked into, so a
// measurement can count the allocations a stretch of play makes; the physics library's pool
// takes its blocks through operator new too. Memory still comes from malloc.

#include "CountingAllocator.h"

#include <cstdio>

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "engine/physics/BulletMemory.h"

using namespace snake;

namespace {
std::uint64_t allocations = 0;
int tracesLeft = 0;
bool tracing = false;

// Writes the call stack of an allocation to stderr (addresses; addr2line -f -C -e turns them into
// names), so a stray allocation in steady play can be found.
void Trace(std::size_t size) {
  if (tracesLeft <= 0 || tracing) return;
  tracing = true;
  --tracesLeft;
  void* frames[24];
  const int n = ::backtrace(frames, 24);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
  if (::write(2, line, static_cast<std::size_t>(length)) < 0) {
  }
  ::backtrace_symbols_fd(frames, n, 2);
  tracing = false;
}

void* Allocate(std::size_t size) {
  ++allocations;
  Trace(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++allocations;
  const auto alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace snake::harness {
std::uint64_t HeapAllocations() {
  return allocations;
}
std::uint64_t PhysicsLibraryAllocations() {
  // The physics library's pool takes its blocks through operator new: counted above as well.
  return engine::bullet::HeapBlocksTaken();
}
void TraceNextAllocations(int count) {
  tracesLeft = count;
}
}  // namespace snake::harness

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
