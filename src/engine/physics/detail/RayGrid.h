#pragma once
// The colliders that are collision objects of their own (statics and triggers), filed in a uniform
// grid of cells by their bounds, for ray casts. A short ray asks only the few cells it crosses, so
// what it costs does not depend on how many colliders lie elsewhere (every level played stays in
// the world). The cells live in a hash table with open addressing; an emptied cell is removed, so
// a world that keeps moving upwards holds only the cells something occupies. A collider that
// would cover more than kMaxFiledCells cells (a scene may make a box of any size) is kept apart
// instead, and every query visits it.
//
// Internal to engine/physics.

#include <cstdint>
#include <vector>

#include "common/Vec.h"

namespace snake::engine {

class RayGrid {
 public:
  static constexpr float kCellSize = 4.0f;
  // A query over more cells than this is left to the caller (a long ray is better asked of the
  // broadphase).
  static constexpr int kMaxQueryCells = 64;
  // Larger colliders are not filed cell by cell.
  static constexpr int kMaxFiledCells = 4096;

  struct Box {
    Vec3 min;
    Vec3 max;
  };
  // The cells a box touches, inclusive on every axis.
  struct Range {
    int lo[3];
    int hi[3];
    bool operator==(const Range&) const = default;
  };
  static Range RangeOf(const Box& box);

  // Files collider `slot` (layer given as its bit) under the cells `bounds` touches; files it anew
  // when it is already there.
  void Place(int slot, std::uint32_t layerBit, const Box& bounds);
  void Remove(int slot);
  bool Contains(int slot) const;

  // Calls visit(slot) for every collider on the layers of `mask` filed in a cell that `query`
  // touches, and for every collider too large to file; a collider in several such cells comes
  // once per cell. False, without a call, when the query touches more than kMaxQueryCells cells.
  template <class Visit>
  bool ForEachNear(const Box& query, std::uint32_t mask, Visit&& visit) const {
    return ForEachIn(RangeOf(query), mask, visit);
  }
  // The same for the cells of `range`.
  template <class Visit>
  bool ForEachIn(const Range& range, std::uint32_t mask, Visit&& visit) const;

  int cellCount() const { return cellCount_; }
  // Moves on with every change of what is filed where.
  std::uint64_t version() const { return version_; }

 private:
  struct Entry {
    int slot;
    std::uint32_t layerBit;
    int next;  // next entry of the cell, -1 at the end
  };
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  struct Cell {
    std::uint64_t key = kEmpty;
    int first = -1;
  };

  static constexpr int kCoordinateBits = 21;
  static std::int64_t CellsIn(const Range& r) {
    return std::int64_t{r.hi[0] - r.lo[0] + 1} * (r.hi[1] - r.lo[1] + 1) * (r.hi[2] - r.lo[2] + 1);
  }
  static std::uint64_t Key(int x, int y, int z) {
    auto field = [](int v) { return static_cast<std::uint64_t>(v + (1 << (kCoordinateBits - 1))); };
    return (field(x) << (2 * kCoordinateBits)) | (field(y) << kCoordinateBits) | field(z);
  }
  // Fibonacci hashing: the top bits of the product, as many as the table has.
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  int Find(std::uint64_t key) const {  // cell index or -1
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
      if (cells_[i].key == key) return static_cast<int>(i);
      if (cells_[i].key == kEmpty) return -1;
    }
  }
  int FindOrAdd(std::uint64_t key);
  void EraseCell(std::size_t index);
  void Grow();

  std::vector<Cell> cells_;  // size a power of two
  unsigned shift_ = 64;      // 64 - log2 of that size
  int cellCount_ = 0;
  std::uint64_t version_ = 0;
  std::vector<Entry> entries_;
  int freeEntry_ = -1;
  // By slot: whether it is filed, under which cells, with which layer.
  std::vector<char> present_;
  std::vector<Range> ranges_;
  std::vector<std::uint32_t> layerBits_;
  std::vector<int> large_;  // the slots too large to file in cells
};

template <class Visit>
bool RayGrid::ForEachIn(const Range& r, std::uint32_t mask, Visit&& visit) const {
  if (CellsIn(r) > kMaxQueryCells) return false;
  for (int slot : large_) {
    if (layerBits_[static_cast<std::size_t>(slot)] & mask) visit(slot);
  }
  if (cellCount_ == 0) return true;
  for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
    for (int y = r.lo[1]; y <= r.hi[1]; ++y) {
      for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
        const int cell = Find(Key(x, y, z));
        if (cell < 0) continue;
        for (int e = cells_[static_cast<std::size_t>(cell)].first; e >= 0;) {
          const Entry& entry = entries_[static_cast<std::size_t>(e)];
          if (entry.layerBit & mask) visit(entry.slot);
          e = entry.next;
        }
      }
    }
  }
  return true;
}

}  // namespace snake::engine
