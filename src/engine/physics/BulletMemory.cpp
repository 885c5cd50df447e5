#include "engine/physics/BulletMemory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

namespace snake::engine::bullet {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Each block starts with a header naming its size class; the header keeps the block as aligned
// as operator new's own (Bullet aligns further by itself).
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kClasses = kLargestPooled / kGranule;  // class c: blocks of (c + 1) * 16 bytes
constexpr std::uint32_t kUnpooled = 0xffffffffu;             // larger blocks go back to the heap
constexpr std::size_t kSlabBytes = 16 * 1024;                // what the pool takes from the heap at once

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;  // Bullet may allocate from worker threads in some builds
  std::array<FreeBlock*, kClasses> free{};
  std::vector<void*> slabs;     // every slab, so each can be given back (and is never taken for lost)
  std::size_t outstanding = 0;  // pooled blocks handed out and not yet freed
  std::uint64_t taken = 0;
};

// Never destroyed: Bullet objects with static lifetime may free their memory after main returns.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::size_t ReleaseSlabsLocked(Pool& pool) {
  if (pool.outstanding != 0) return 0;
  const std::size_t released = pool.slabs.size();
  for (void* slab : pool.slabs) ::operator delete(slab);
  pool.slabs.clear();
  pool.slabs.shrink_to_fit();
  pool.free.fill(nullptr);
  return released;
}

// At exit the slabs go back to the heap, so a leak checker sees the program end clean; when
// something still holds a block then, they stay, and stay reachable through the pool.
struct ReleaseAtExit {
  ~ReleaseAtExit() { ReleaseUnusedMemory(); }
};

void* WithHeader(void* raw, std::uint32_t sizeClass) {
  std::memcpy(raw, &sizeClass, sizeof sizeClass);
  return static_cast<std::byte*>(raw) + kHeader;
}

void* Allocate(std::size_t size) {
  Pool& pool = ThePool();
  const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kGranule;
  if (sizeClass >= kClasses) {
    void* raw = ::operator new(kHeader + size);
    std::lock_guard lock(pool.mutex);
    ++pool.taken;
    return WithHeader(raw, kUnpooled);
  }
  std::lock_guard lock(pool.mutex);
  if (!pool.free[sizeClass]) {
    // A slab of blocks at once: they lie together, not strewn between other allocations where
    // they would keep the heap from closing up its free space.
    const std::size_t blockBytes = kHeader + (sizeClass + 1) * kGranule;
    const std::size_t count = std::max<std::size_t>(1, kSlabBytes / blockBytes);
    static ReleaseAtExit releaseAtExit;
    auto* slab = static_cast<std::byte*>(::operator new(blockBytes* count));
    pool.slabs.push_back(slab);
    ++pool.taken;
    for (std::size_t i = count; i-- > 0;) {
      auto* block = static_cast<FreeBlock*>(WithHeader(slab + i * blockBytes, static_cast<std::uint32_t>(sizeClass)));
      block->next = pool.free[sizeClass];
      pool.free[sizeClass] = block;
    }
  }
  FreeBlock* block = pool.free[sizeClass];
  pool.free[sizeClass] = block->next;
  ++pool.outstanding;
  return block;  // its header names its class
}

void Free(void* memory) {
  if (!memory) return;
  void* raw = static_cast<std::byte*>(memory) - kHeader;
  std::uint32_t sizeClass = 0;
  std::memcpy(&sizeClass, raw, sizeof sizeClass);
  if (sizeClass == kUnpooled) {
    ::operator delete(raw);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  auto* block = static_cast<FreeBlock*>(memory);
  block->next = pool.free[sizeClass];
  pool.free[sizeClass] = block;
  --pool.outstanding;
}

}  // namespace

void UseRecyclingAllocator() {
  if constexpr (kPooled) {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(Allocate, Free); });
  }
}

bool RecyclingAllocatorInUse() {
  return kPooled;
}

std::size_t ReleaseUnusedMemory() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return ReleaseSlabsLocked(pool);
}

std::uint64_t HeapBlocksTaken() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.taken;
}

}  // namespace snake::engine::bullet
