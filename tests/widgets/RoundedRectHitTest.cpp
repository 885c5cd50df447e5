#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "RoundedRectRig.h"

using namespace snake;

namespace {
using testing_support::RoundedRectRig;

struct HitCase {
  std::string label;
  float radius;
  Vec2 size;
  Vec2 pivot;
  Vec2 local;  // the point in the graphic's local plane, origin at the pivot
  bool hit;
};

void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.label;
}

class CornerHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(CornerHitTest, RejectsOnlyPointsOutsideTheCornerCircles) {
  const HitCase& c = GetParam();
  RoundedRectRig rig(c.size, c.pivot);
  rig.graphic->roundedValue = c.radius;
  EXPECT_EQ(rig.graphic->IsRaycastLocationValid(RoundedRectRig::ScreenPointAt(c.local), nullptr), c.hit);
}

constexpr Vec2 kSize{100.0f, 40.0f};
constexpr Vec2 kLowerLeftPivot{0.0f, 0.0f};

INSTANTIATE_TEST_SUITE_P(
    RoundedRect, CornerHitTest,
    testing::Values(
        // Pivot at the lower-left corner: the local point is measured from that corner.
        HitCase{"on the edge of the corner square but not inside it", 10, kSize, kLowerLeftPivot, {10, 5}, true},
        HitCase{"on the side of the corner square, at the bottom edge", 10, kSize, kLowerLeftPivot, {10, 0}, true},
        HitCase{"deep in the lower-left corner", 10, kSize, kLowerLeftPivot, {2, 2}, false},
        HitCase{"inside the lower-left circle", 10, kSize, kLowerLeftPivot, {3, 3}, true},
        // Exactly one radius from each corner's centre (a 6-8-10 triangle): a miss at every corner.
        HitCase{"exactly on the lower-left circle", 10, kSize, kLowerLeftPivot, {4, 2}, false},
        HitCase{"exactly on the upper-left circle", 10, kSize, kLowerLeftPivot, {4, 38}, false},
        HitCase{"exactly on the upper-right circle", 10, kSize, kLowerLeftPivot, {96, 38}, false},
        HitCase{"exactly on the lower-right circle", 10, kSize, kLowerLeftPivot, {96, 2}, false},
        HitCase{"deep in the upper-left corner", 10, kSize, kLowerLeftPivot, {2, 38}, false},
        HitCase{"inside the upper-left circle", 10, kSize, kLowerLeftPivot, {3, 37}, true},
        HitCase{"deep in the upper-right corner", 10, kSize, kLowerLeftPivot, {98, 38}, false},
        HitCase{"inside the upper-right circle", 10, kSize, kLowerLeftPivot, {97, 37}, true},
        HitCase{"deep in the lower-right corner", 10, kSize, kLowerLeftPivot, {98, 2}, false},
        HitCase{"inside the lower-right circle", 10, kSize, kLowerLeftPivot, {97, 3}, true},
        HitCase{"the middle", 10, kSize, kLowerLeftPivot, {50, 20}, true},
        HitCase{"radius 0: the very corner", 0, kSize, kLowerLeftPivot, {0, 0}, true},
        HitCase{"radius 0: the opposite corner", 0, kSize, kLowerLeftPivot, {100, 40}, true},
        // A radius over half the height: both left squares hold and the lower-left one decides,
        // as the upper-right one does over the lower-right one.
        HitCase{"overlap: lower-left misses where upper-left would hit", 30, kSize, kLowerLeftPivot, {2, 12}, false},
        HitCase{"overlap: lower-left hits where upper-left would miss", 30, kSize, kLowerLeftPivot, {2, 28}, true},
        HitCase{"overlap: upper-right hits where lower-right would miss", 30, kSize, kLowerLeftPivot, {98, 12}, true},
        HitCase{"overlap: upper-right misses where lower-right would hit", 30, kSize, kLowerLeftPivot, {98, 28}, false},
        // A centred pivot: the point is shifted by half the size first.
        HitCase{"centred pivot, deep in the lower-left corner", 10, kSize, {0.5f, 0.5f}, {-48, -18}, false},
        HitCase{"centred pivot, inside the lower-left circle", 10, kSize, {0.5f, 0.5f}, {-47, -17}, true},
        HitCase{"centred pivot, deep in the upper-right corner", 10, kSize, {0.5f, 0.5f}, {48, 18}, false}));

TEST(RoundedRectHit, CornerSquaresSitWhereTheAnchorRelativeSizePutsThem) {
  RoundedRectRig rig({100.0f, 40.0f}, {0.0f, 0.0f});
  // Anchors spread over the whole canvas: the drawn rectangle is 1180 x 1960 from the canvas
  // origin, while the anchor-relative size stays 100 x 40.
  rig.layout->anchorMin = {0.0f, 0.0f};
  rig.layout->anchorMax = {1.0f, 1.0f};
  Vec2 local;
  ASSERT_TRUE(rig.layout->ScreenToLocal({98.0f, 38.0f}, local));
  ASSERT_EQ(local, (Vec2{98.0f, 38.0f}));
  EXPECT_TRUE(rig.graphic->IsRaycastLocationValid({50.0f, 20.0f}, nullptr));
  EXPECT_FALSE(rig.graphic->IsRaycastLocationValid({98.0f, 38.0f}, nullptr));
  // Inside the drawn rectangle, but beyond the upper-right corner circle of the 100 x 40 one.
  EXPECT_FALSE(rig.graphic->IsRaycastLocationValid({500.0f, 900.0f}, nullptr));
}

TEST(RoundedRectHit, APointThatCannotBeConvertedIsTestedAtThePivot) {
  testing_support::SceneTestContext ctx;
  // No canvas above it: the screen point cannot be brought into the local plane.
  auto& object = ctx.Create("Loose");
  auto& layout = object.AddComponent<engine::RectLayout>();
  layout.sizeDelta = {100.0f, 40.0f};
  auto& graphic = object.AddComponent<game::RoundedRect>();

  layout.pivot = {0.0f, 0.0f};  // the pivot is the lower-left corner: outside the corner circle
  EXPECT_FALSE(graphic.IsRaycastLocationValid({50.0f, 20.0f}, nullptr));
  layout.pivot = {0.5f, 0.5f};  // the pivot is the centre
  EXPECT_TRUE(graphic.IsRaycastLocationValid({0.0f, 0.0f}, nullptr));
}

}  // namespace
