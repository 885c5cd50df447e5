// The ray grid against a brute-force answer: after many colliders are filed, moved and taken out
// at random (cells emptied and refilled, the table grown), every query finds exactly the colliders
// whose cells it touches, on the layers asked for.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "engine/physics/detail/RayGrid.h"

using namespace snake;

namespace {
using engine::RayGrid;

// The last box and layer placed in a slot, enough to work out the right answer without asking the
// grid.
struct Filed {
  RayGrid::Box box;
  std::uint32_t layerBit;
};

// Cells are centred on multiples of the cell size: values from -0.5 up to just under 0.5 cell
// sizes fall in cell 0. The floor matters below zero: at -0.7 cell sizes it gives -1, where a
// plain cast would give 0. The rounding must agree with the grid's own, or the comparison fails at
// cell borders.
int Cell(float v) {
  return static_cast<int>(std::floor(v / RayGrid::kCellSize + 0.5f));
}

// Compares cell ranges, not coordinates, so two boxes that do not touch still meet when they share
// a cell. All three axes must overlap.
bool CellsMeet(const RayGrid::Box& a, const RayGrid::Box& b) {
  return Cell(a.min.x) <= Cell(b.max.x) && Cell(b.min.x) <= Cell(a.max.x) && Cell(a.min.y) <= Cell(b.max.y) &&
         Cell(b.min.y) <= Cell(a.max.y) && Cell(a.min.z) <= Cell(b.max.z) && Cell(b.min.z) <= Cell(a.max.z);
}

// Z is squeezed so that the boxes lie in a slab about the X-Y plane: a spread of 60 gives a low z
// between -6 and 6. Braces fix the order of the draws, so a given seed repeats the same boxes with
// the same standard library.
RayGrid::Box RandomBox(std::mt19937& random, float spread, float largest) {
  std::uniform_real_distribution<float> place(-spread, spread);
  std::uniform_real_distribution<float> size(0.0f, largest);
  const Vec3 low{place(random), place(random), place(random) * 0.1f};
  return {low, low + Vec3{size(random), size(random), size(random) * 0.2f}};
}

TEST(RayGrid, FindsExactlyTheCollidersInTheCellsAQueryTouchesThroughFilingMovingAndRemoval) {
  std::mt19937 random(7);
  RayGrid grid;
  std::map<int, Filed> filed;
  // With 6000 steps over 300 slots, each slot is picked about 20 times, so filled slots are placed
  // again and empty ones removed.
  std::uniform_int_distribution<int> slotOf(0, 299);
  std::uniform_int_distribution<int> action(0, 9);
  std::uniform_int_distribution<int> layer(0, 3);
  for (int step = 0; step < 6000; ++step) {
    const int slot = slotOf(random);
    if (action(random) < 3) {
      // The slot may be empty, as it can be on the very first step; both the grid and the map must
      // then stay as they are.
      grid.Remove(slot);
      filed.erase(slot);
    } else {
      // Every fiftieth step allows a box of up to 30 units, so that large and small ones are
      // mixed.
      const Filed f{RandomBox(random, 60.0f, step % 50 == 0 ? 30.0f : 6.0f), 1u << layer(random)};
      // Placing a filled slot replaces its box and layer, just as the assignment to the map does.
      grid.Place(slot, f.layerBit, f.box);
      filed[slot] = f;
    }
    if (step % 20 != 0) continue;
    const RayGrid::Box query = RandomBox(random, 60.0f, 3.0f);
    // Queries alternate between all layers and 0x5, which is layers 0 and 2: step 0 asks for all,
    // step 20 for 0x5, step 40 for all again.
    const std::uint32_t mask = (step / 20) % 2 ? 0x5u : ~0u;
    std::set<int> found;
    // The set compares which slots are reported, not how often.
    ASSERT_TRUE(grid.ForEachNear(query, mask, [&found](int s) { found.insert(s); }));
    std::set<int> expected;
    for (const auto& [s, f] : filed) {
      if ((f.layerBit & mask) && CellsMeet(f.box, query)) expected.insert(s);
    }
    ASSERT_EQ(found, expected) << "at step " << step;
  }
  for (const auto& entry : filed) {
    EXPECT_TRUE(grid.Contains(entry.first));
    grid.Remove(entry.first);
  }
  EXPECT_EQ(grid.cellCount(), 0) << "emptied cells are given up";
}

TEST(RayGrid, LeavesAQueryOverTooManyCellsToTheCaller) {
  RayGrid grid;
  grid.Place(0, 1u, {{0, 0, 0}, {1, 1, 1}});
  int calls = 0;
  const float far = RayGrid::kCellSize * 10.0f;
  // From 0 to 10 cell sizes is 11 cells along each side, 121 in all. The false return tells the
  // caller that no slot was reported and that it must search another way.
  EXPECT_FALSE(grid.ForEachNear({{0, 0, 0}, {far, far, 0}}, ~0u, [&calls](int) { ++calls; }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(grid.ForEachNear({{0, 0, 0}, {1, 1, 0}}, ~0u, [&calls](int) { ++calls; }));
  EXPECT_EQ(calls, 1);
}

}  // namespace

TEST(RayGrid, AColliderTooLargeForTheCellsIsFoundEverywhereWithoutFillingThem) {
  // A scene file may make a box of any size; filing one a million units wide cell by cell would
  // take every cell of the plane it covers.
  RayGrid grid;
  const float wide = 1e6f;
  grid.Place(0, 1u, {{-wide, -1, -wide}, {wide, 0, wide}});
  grid.Place(1, 1u, {{0, 0, 0}, {1, 1, 1}});
  EXPECT_LE(grid.cellCount(), 8);
  for (const float x : {-wide + 1.0f, 0.0f, 5000.0f}) {
    std::set<int> found;
    ASSERT_TRUE(grid.ForEachNear({{x, -0.5f, 0}, {x + 1, 0.5f, 1}}, ~0u, [&found](int s) { found.insert(s); }));
    EXPECT_TRUE(found.count(0)) << "at x " << x;
    EXPECT_EQ(found.count(1), x == 0.0f ? 1u : 0u) << "at x " << x;
  }
  std::set<int> found;
  // Both boxes are filed under bit 1, so mask 2 must leave out the oversized one as well.
  ASSERT_TRUE(grid.ForEachNear({{0, 0, 0}, {1, 1, 1}}, 2u, [&found](int s) { found.insert(s); }));
  EXPECT_TRUE(found.empty()) << "its layer is not asked for";
  // Placing slot 0 again with a small box must also end its being found everywhere.
  grid.Place(0, 1u, {{0, 5, 0}, {1, 6, 1}});  // shrunk to a cell
  found.clear();
  ASSERT_TRUE(grid.ForEachNear({{5000, 5, 0}, {5001, 6, 1}}, ~0u, [&found](int s) { found.insert(s); }));
  EXPECT_TRUE(found.empty()) << "shrunk, it is only where it is";
  grid.Remove(0);
  grid.Remove(1);
  EXPECT_EQ(grid.cellCount(), 0);
  EXPECT_FALSE(grid.Contains(0));
}
