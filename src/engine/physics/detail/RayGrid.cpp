/*
 * Keeps the grid in three linked parts: a hash table of occupied cells, a pool of entries chained
 * per cell, and arrays by slot that remember the range each collider was filed under. Place and
 * Remove walk that same range, so the remembered one must stay untouched until the old entries are
 * gone. Freed entries form a chain of their own and are used again. The version moves on with
 * every real change, which tells callers when slots they gathered earlier are out of date.
 */
#include "engine/physics/detail/RayGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace snake::engine {
namespace {

// This is 524287. With the 2^20 that Key adds, coordinates run from 524289 to 1572863, positive
// and within 21 bits.
constexpr int kCoordinateLimit = (1 << (20 - 1)) - 1;  // well inside the key's fields

// Cells are centred on multiples of the cell size, so the play plane z = 0 runs through the middle
// of a row of cells, not along their faces.
int CellOf(float v) {
  // With cells of 4, cell 0 spans -2 to 2. For v = -3, c is -0.25, which truncates to 0 and is
  // then lowered to cell -1.
  const float c = v * (1.0f / RayGrid::kCellSize) + 0.5f;
  // The limits come before the cast, since converting a float outside int's range is undefined.
  // Anything farther out shares the outermost cell.
  if (!(c > -static_cast<float>(kCoordinateLimit))) return -kCoordinateLimit;  // NaN too
  if (c > static_cast<float>(kCoordinateLimit)) return kCoordinateLimit;
  const int truncated = static_cast<int>(c);
  return truncated - (c < static_cast<float>(truncated) ? 1 : 0);  // floor, without the library call
}

}  // namespace

RayGrid::Range RayGrid::RangeOf(const Box& box) {
  return {{CellOf(box.min.x), CellOf(box.min.y), CellOf(box.min.z)},
          {CellOf(box.max.x), CellOf(box.max.y), CellOf(box.max.z)}};
}

int RayGrid::FindOrAdd(std::uint64_t key) {
  // At most half the cells are in use, so a probe always meets an empty one and ends: 64 cells
  // hold 32 keys, and adding to those grows the table to 128. Growing moves cells, so an index
  // from an earlier call no longer holds.
  if (cells_.empty() || static_cast<std::size_t>(cellCount_ + 1) * 2 > cells_.size()) Grow();
  const std::size_t mask = cells_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (cells_[i].key == key) return static_cast<int>(i);
    if (cells_[i].key == kEmpty) {
      cells_[i] = {key, -1};
      ++cellCount_;
      return static_cast<int>(i);
    }
  }
}

void RayGrid::Grow() {
  std::vector<Cell> old(std::max<std::size_t>(64, cells_.size() * 2));
  old.swap(cells_);
  // For 64 cells the shift is 58, which leaves the top 6 bits of the hash, 0 to 63. It must be set
  // before Home is called below.
  shift_ = 64u - static_cast<unsigned>(std::countr_zero(cells_.size()));
  const std::size_t mask = cells_.size() - 1;
  for (const Cell& c : old) {
    if (c.key == kEmpty) continue;
    std::size_t i = Home(c.key);
    while (cells_[i].key != kEmpty) i = (i + 1) & mask;
    // The cell takes the head of its chain along; the entries themselves stay where they are.
    cells_[i] = c;
  }
}

void RayGrid::EraseCell(std::size_t index) {
  // Linear probing without tombstones: later cells of the same run move back into the hole when
  // their home lies outside the stretch between the hole and them.
  const std::size_t mask = cells_.size() - 1;
  std::size_t hole = index;
  cells_[hole] = {};
  for (std::size_t j = (hole + 1) & mask; cells_[j].key != kEmpty; j = (j + 1) & mask) {
    const std::size_t home = Home(cells_[j].key);
    // With the hole at 3, a cell at 5 whose home is 4 stays, but one whose home is 3 moves, or a
    // search for it would stop at the hole. The second form covers a run that wraps past the
    // table's end.
    const bool staysPut = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (staysPut) continue;
    cells_[hole] = cells_[j];
    cells_[j] = {};
    hole = j;
  }
  --cellCount_;
}

bool RayGrid::Contains(int slot) const {
  return slot >= 0 && static_cast<std::size_t>(slot) < present_.size() && present_[static_cast<std::size_t>(slot)];
}

void RayGrid::Place(int slot, std::uint32_t layerBit, const Box& bounds) {
  const Range r = RangeOf(bounds);
  const auto s = static_cast<std::size_t>(slot);
  if (Contains(slot)) {
    // A move within the same cells (the usual small one) leaves the entries as they are.
    const Range& was = ranges_[s];
    // Returning before the version moves on also keeps what callers have gathered valid.
    if (std::equal(r.lo, r.lo + 3, was.lo) && std::equal(r.hi, r.hi + 3, was.hi) && layerBits_[s] == layerBit) return;
    // Must come before the new range is stored, as Remove finds the old entries by the old one.
    Remove(slot);
  }
  if (present_.size() <= s) {
    present_.resize(s + 1, 0);
    ranges_.resize(s + 1);
    layerBits_.resize(s + 1);
  }
  present_[s] = 1;
  ranges_[s] = r;
  layerBits_[s] = layerBit;
  ++version_;
  // A range of 16 by 16 by 16 cells is just filed; 17 by 16 by 16, or 4352, goes to the list of
  // large ones.
  if (CellsIn(r) > kMaxFiledCells) {
    large_.push_back(slot);
    return;
  }
  for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
    for (int y = r.lo[1]; y <= r.hi[1]; ++y) {
      for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
        const auto cell = static_cast<std::size_t>(FindOrAdd(Key(x, y, z)));
        int e = freeEntry_;
        if (e >= 0) {
          freeEntry_ = entries_[static_cast<std::size_t>(e)].next;
        } else {
          e = static_cast<int>(entries_.size());
          entries_.push_back({});
        }
        // The new entry goes in front of the cell's chain; a new cell's -1 becomes the end mark.
        entries_[static_cast<std::size_t>(e)] = {slot, layerBit, cells_[cell].first};
        cells_[cell].first = e;
      }
    }
  }
}

void RayGrid::Remove(int slot) {
  if (!Contains(slot)) return;
  const auto s = static_cast<std::size_t>(slot);
  const Range r = ranges_[s];
  present_[s] = 0;
  ++version_;
  // The same test as in Place on the same range, so it tells which of the two ways the slot was
  // filed.
  if (CellsIn(r) > kMaxFiledCells) {
    large_.erase(std::find(large_.begin(), large_.end(), slot));
    return;
  }
  for (int x = r.lo[0]; x <= r.hi[0]; ++x) {
    for (int y = r.lo[1]; y <= r.hi[1]; ++y) {
      for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
        const int cell = Find(Key(x, y, z));
        if (cell < 0) continue;
        // Points at the link rather than the entry, so that the first entry of a chain is taken
        // out like any other.
        int* link = &cells_[static_cast<std::size_t>(cell)].first;
        while (*link >= 0 && entries_[static_cast<std::size_t>(*link)].slot != slot) {
          link = &entries_[static_cast<std::size_t>(*link)].next;
        }
        if (*link < 0) continue;
        const int e = *link;
        *link = entries_[static_cast<std::size_t>(e)].next;
        entries_[static_cast<std::size_t>(e)].next = freeEntry_;
        freeEntry_ = e;
        // Erasing may move other cells, so each cell is looked up afresh by its key and no index
        // is kept across rounds.
        if (cells_[static_cast<std::size_t>(cell)].first < 0) EraseCell(static_cast<std::size_t>(cell));
      }
    }
  }
}

}  // namespace snake::engine
