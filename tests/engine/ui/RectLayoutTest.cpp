/*
 * Checks where a layout puts its rectangle, from anchors, pivot, offset and size through nesting,
 * scaling, pixel snapping and the screen's insets. rect() is measured from the layout's own pivot,
 * while CanvasPosition() and CanvasRect() count from the canvas's lower-left corner, so many
 * expectations hold the same box in two coordinate systems. Each test builds a canvas first and
 * hangs the layouts below it, since a layout is placed inside its parent's rectangle. The later
 * tests replace the shared services.screen to get other scales and insets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::Canvas;
using engine::RectLayout;
using testing_support::SceneTestContext;

TEST(RectLayout, PlacesItsRectangleByAnchorsPivotAndSize) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectF rect;         // local, origin at the pivot
    Vec2 canvasCorner;  // lower-left corner on the canvas (1080 x 1920)
  };
  // For the top bar the anchors span the full width of 1080, so the size is 1080 - 40 = 1040 by 0
  // + 120. Its pivot lies at x 540 and y 1920 - 30 = 1890, and the corner follows as (540 - 520,
  // 1890 - 120) = (20, 1770).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50, 200, 100}, {440, 910}},
      {"pivot at the lower left",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {10, 20},
       {200, 100},
       {0, 0, 200, 100},
       {550, 980}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-40, 120}, {-520, -120, 1040, 120}, {20, 1770}},
      {"full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-540, -960, 1080, 1920}, {0, 0}},
  };
  for (const Case& c : cases) {
    SceneTestContext ctx;
    auto& canvasObject = ctx.Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    auto& layout = ctx.Create("Panel", &canvasObject).AddComponent<RectLayout>();
    layout.anchorMin = c.anchorMin;
    layout.anchorMax = c.anchorMax;
    layout.pivot = c.pivot;
    layout.anchoredPosition = c.anchoredPosition;
    layout.sizeDelta = c.sizeDelta;
    EXPECT_EQ(c.rect, layout.rect()) << c.what;
    EXPECT_EQ(c.canvasCorner, layout.CanvasPosition()) << c.what;
  }
}

TEST(RectLayout, NestsInItsParentsRectangle) {
  SceneTestContext ctx;
  auto& canvasObject = ctx.Create("Canvas");
  canvasObject.AddComponent<Canvas>();
  auto& panelObject = ctx.Create("Panel", &canvasObject);
  auto& panel = panelObject.AddComponent<RectLayout>();
  panel.sizeDelta = {400, 200};
  auto& fill = ctx.Create("Fill", &panelObject).AddComponent<RectLayout>();
  fill.anchorMin = {0, 0};
  fill.anchorMax = {1, 1};
  fill.sizeDelta = {-20, -20};  // a 10-unit margin
  // Stretched over the 400 x 200 panel, the fill is 400 - 20 by 200 - 20, and its centred pivot
  // puts the corner at minus half of that.
  EXPECT_EQ((RectF{-190, -90, 380, 180}), fill.rect());
  // The panel's corner is at (540 - 200, 960 - 100) = (340, 860), and the margin adds 10 each way.
  EXPECT_EQ((Vec2{350, 870}), fill.CanvasPosition());
  EXPECT_TRUE(fill.ContainsScreenPoint({351, 871}));
  // x = 345 is inside the panel, which starts at 340, but in the margin left of the fill, which
  // starts at 350.
  EXPECT_FALSE(fill.ContainsScreenPoint({345, 871}));
}

TEST(RectLayout, ItsCanvasRectangleIsScaledAboutEachPivotAsItIsDrawn) {
  struct Case {
    const char* what;
    Vec3 panelScale, fillScale;
    // The size stays positive under a mirroring scale: the fill's pivot moves from x 440 to 640,
    // and its box from 340..540 to 540..740.
    RectF canvasRect;
  };
  // The panel is 400 x 200 at the canvas centre (540, 960); the fill is its lower-left quarter.
  const Case cases[] = {
      {"unscaled", {1, 1, 1}, {1, 1, 1}, {340, 860, 200, 100}},
      {"the panel popped to twice its size", {2, 2, 1}, {1, 1, 1}, {140, 760, 400, 200}},
      {"the fill shrunk about its own pivot", {1, 1, 1}, {0.5f, 0.5f, 1}, {390, 885, 100, 50}},
      {"scaled away", {0, 0, 1}, {1, 1, 1}, {540, 960, 0, 0}},
      {"mirrored", {-1, 1, 1}, {1, 1, 1}, {540, 860, 200, 100}},
  };
  // With the panel doubled, the fill's pivot goes from (-100, -50) to (-200, -100) off the panel's
  // centre, which is (340, 860) on the canvas. Its size doubles to 400 x 200 about that point, so
  // the corner lands at (140, 760).
  for (const Case& c : cases) {
    SceneTestContext ctx;
    auto& canvasObject = ctx.Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    auto& panelObject = ctx.Create("Panel", &canvasObject);
    panelObject.AddComponent<RectLayout>().sizeDelta = {400, 200};
    panelObject.transform().SetLocalScale(c.panelScale);
    auto& fillObject = ctx.Create("Fill", &panelObject);
    auto& fill = fillObject.AddComponent<RectLayout>();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0.5f, 0.5f};
    fill.sizeDelta = {0, 0};
    fillObject.transform().SetLocalScale(c.fillScale);
    EXPECT_EQ(c.canvasRect, fill.CanvasRect()) << c.what;
  }
}

TEST(RectLayout, PixelPerfectCanvasesSnapTheRectangleToWholeScreenPixels) {
  SceneTestContext ctx;
  engine::services.screen = {1000, 1777};  // a scale that is not a whole number
  auto& canvasObject = ctx.Create("Canvas");
  auto& canvas = canvasObject.AddComponent<Canvas>();
  auto& layout = ctx.Create("Panel", &canvasObject).AddComponent<RectLayout>();
  layout.sizeDelta = {333.3f, 101.7f};
  layout.anchoredPosition = {12.34f, -56.78f};

  EXPECT_EQ(layout.rect(), layout.PixelAdjustedRect()) << "only pixel-perfect canvases snap";

  canvas.pixelPerfect = true;
  const float scale = canvas.ScaleFactor();
  const RectF snapped = layout.PixelAdjustedRect();
  // The snapped edges are measured from the pivot, so the pivot's place in the parent has to be
  // added before scaling to pixels. The panel hangs directly under the canvas, so one such step is
  // enough.
  const Vec2 pivot = layout.PivotInParent();
  for (float local : {snapped.x, snapped.xMax()}) {
    const float px = (local + pivot.x) * scale;
    // Both edges are tested, not one edge and the size, and the tolerance covers float rounding in
    // the conversion to pixels and back.
    EXPECT_NEAR(std::round(px), px, 2e-3f);
  }
  for (float local : {snapped.y, snapped.yMax()}) {
    const float py = (local + pivot.y) * scale;
    EXPECT_NEAR(std::round(py), py, 2e-3f);
  }
  const RectF r = layout.rect();
  // Rounding to the nearest pixel moves an edge by half a pixel at most. The width depends on two
  // edges, so it may change by a whole one.
  EXPECT_LE(std::fabs(snapped.x - r.x), 0.5f / scale + 1e-4f);
  EXPECT_LE(std::fabs(snapped.width - r.width), 1.0f / scale + 1e-4f);
}

}  // namespace

namespace {
using engine::services;

// A corner button in the safe area of a 1170x2532 screen (canvas 1080 x 2337.23, 1.0833 pixels
// a unit) whose top 141 and bottom 102 pixels a notch and a gesture bar may hide.
TEST(RectLayout, ATopObjectInTheSafeAreaKeepsClearOfTheInsetsAndOnlyATopOneDoes) {
  SceneTestContext ctx;
  // The insets are given in pixels in the order top, right, bottom, left.
  services.screen = {1170, 2532, {141, 30, 102, 12}};
  auto& canvasObject = ctx.Create("Canvas");
  auto& canvas = canvasObject.AddComponent<Canvas>();
  canvas.fitReference = true;
  // Insets are divided by this to turn pixels into canvas units: 141 pixels become about 130.15
  // units.
  const float unit = 1170.0f / 1080.0f;
  auto corner = [&](const char* name, engine::SceneObject* parent, bool safe) -> RectLayout& {
    auto& layout = ctx.Create(name, parent).AddComponent<RectLayout>();
    // With anchors and pivot all at the upper right, the object's corner coincides with its
    // parent's, so xMax and yMax read off the edge of the area it was placed in.
    layout.anchorMin = layout.anchorMax = layout.pivot = {1, 1};
    layout.sizeDelta = {100, 100};
    layout.inSafeArea = safe;
    return layout;
  };
  const RectF safe = corner("Safe", &canvasObject, true).CanvasRect();
  EXPECT_NEAR(safe.xMax(), 1080.0f - 30.0f / unit, 0.01f);
  EXPECT_NEAR(safe.yMax(), 2337.23f - 141.0f / unit, 0.01f);
  EXPECT_NEAR(corner("Plain", &canvasObject, false).CanvasRect().yMax(), 2337.23f, 0.01f);

  // The frame covers the whole safe area, so its upper edge is already below the top inset and its
  // children get that distance from it.
  auto& frame = ctx.Create("Frame", &canvasObject).AddComponent<RectLayout>();
  frame.anchorMin = {0, 0};
  frame.anchorMax = {1, 1};
  frame.sizeDelta = {0, 0};
  frame.inSafeArea = true;
  const RectF inner = corner("Inner", &frame.object(), false).CanvasRect();
  EXPECT_NEAR(inner.yMax(), safe.yMax(), 0.01f) << "inside a safe frame, placed in the frame";
  const RectF nested = corner("Nested", &frame.object(), true).CanvasRect();
  EXPECT_NEAR(nested.yMax(), safe.yMax(), 0.01f) << "the insets are not taken twice";

  const RectF r = canvas.SafeRect();
  EXPECT_NEAR(r.x, 12.0f / unit, 0.01f);
  EXPECT_NEAR(r.y, 102.0f / unit, 0.01f);
}

TEST(Canvas, InsetsLargerThanTheScreenLeaveAnEmptySafeAreaOnTheScreen) {
  SceneTestContext ctx;
  auto& canvas = ctx.Create("Canvas").AddComponent<Canvas>();
  canvas.fitReference = true;
  struct Case {
    engine::Insets insets;
  };
  // The first two cases take more than the screen's full height and width, and negative insets
  // would push the rectangle past the screen's edges if they were used as given.
  for (const Case c : {Case{{5000, 0, 5000, 0}}, Case{{0, 9000, 0, 9000}}, Case{{-50, -50, -50, -50}}}) {
    // The screen changes while the canvas lives, so SafeRect() has to work from the current
    // values. At 1080 x 1920 a canvas unit is one pixel, which lets the bounds below be the
    // screen's own size.
    services.screen = {1080, 1920, c.insets};
    const RectF r = canvas.SafeRect();
    SCOPED_TRACE(testing::Message() << c.insets.top << "," << c.insets.right);
    EXPECT_GE(r.width, 0.0f);
    EXPECT_GE(r.height, 0.0f);
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.xMax(), 1080.0f + 0.01f);
    EXPECT_LE(r.yMax(), 1920.0f + 0.01f);
  }
  services.screen = {1080, 1920, {-50, -50, -50, -50}};
  EXPECT_EQ(canvas.SafeRect().width, 1080.0f) << "a negative inset is none";
}
}  // namespace
