/*
 * Checks where a layout puts its rectangle: in its own space, on the canvas, under scaled parents
 * and snapped to pixels. Each test builds a canvas with one or two nested layouts, sets their
 * fields and compares the computed rectangles with values worked out by hand. Except in the
 * pixel-snapping test, the canvas is expected to measure 1080 x 1920.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "support/SceneTestContext.h"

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
  // The top bar, traced: the anchors span the full 1080, and -40 leaves a width of 1040. The pivot
  // sits at (540, 1920 - 30 = 1890), half the width from the left and at the top edge, so the
  // corner is (540 - 520, 1890 - 120) = (20, 1770).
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
  EXPECT_EQ((RectF{-190, -90, 380, 180}), fill.rect());
  // The panel's corner is (540 - 200, 960 - 100) = (340, 860), and the margin adds 10 to each.
  EXPECT_EQ((Vec2{350, 870}), fill.CanvasPosition());
  EXPECT_TRUE(fill.ContainsScreenPoint({351, 871}));
  // x = 345 is inside the panel but in the fill's margin, which ends at 350.
  EXPECT_FALSE(fill.ContainsScreenPoint({345, 871}));
}

TEST(RectLayout, ItsCanvasRectangleIsScaledAboutEachPivotAsItIsDrawn) {
  struct Case {
    const char* what;
    Vec3 panelScale, fillScale;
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
  // With the panel doubled, its corner moves to (540 - 2 * 200, 960 - 2 * 100) = (140, 760), and
  // the fill doubles with it. The shrunk fill stays centred on (440, 910). Mirroring takes the
  // fill's local x range from -200..0 to 0..200, and the rectangle still has a positive width.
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
  const Vec2 pivot = layout.PivotInParent();
  // Adding the pivot's place turns a local edge into canvas units, and the scale turns those into
  // screen pixels, where it must be whole.
  for (float local : {snapped.x, snapped.xMax()}) {
    const float px = (local + pivot.x) * scale;
    EXPECT_NEAR(std::round(px), px, 2e-3f);
  }
  for (float local : {snapped.y, snapped.yMax()}) {
    const float py = (local + pivot.y) * scale;
    EXPECT_NEAR(std::round(py), py, 2e-3f);
  }
  const RectF r = layout.rect();
  // Rounding moves an edge by at most half a pixel, which is 0.5 / scale canvas units. The width
  // depends on two edges, so it may change by a whole pixel.
  EXPECT_LE(std::fabs(snapped.x - r.x), 0.5f / scale + 1e-4f);
  EXPECT_LE(std::fabs(snapped.width - r.width), 1.0f / scale + 1e-4f);
}

}  // namespace
