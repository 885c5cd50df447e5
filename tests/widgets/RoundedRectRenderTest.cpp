#include <gtest/gtest.h>

#include "engine/graphics/Bitmap.h"
#include "engine/render/RenderTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "widgets/RoundedRect.h"

using namespace snake;

namespace {
using render_test::PixelNear;

constexpr ColorF kBackground{0.2f, 0.4f, 0.8f, 1};
constexpr ColorF kFill{1, 0.85f, 0.4f, 1};
constexpr ColorF kBorder{1, 0, 0, 1};
constexpr ColorF kShadow{0, 0, 0, 1};

class RoundedRectRenderTest : public render_test::RenderTest {
 protected:
  // A canvas in screen pixels (200 x 120) with one rounded rectangle covering [50, 150) x [30, 90):
  // radius 20, a red border 4 wide, an opaque black shadow moved by (10, -10) with a slight blur.
  game::RoundedRect& AddCard() {
    AddCamera(kBackground);
    auto& canvasObject = context().Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>().referenceResolution = {200, 120};
    auto& object = context().Create("Card", &canvasObject);
    auto& layout = object.AddComponent<engine::RectLayout>();
    layout.anchorMin = layout.anchorMax = {0, 0};
    layout.anchoredPosition = {100, 60};  // the pivot, at the centre
    layout.sizeDelta = {100, 60};
    auto& card = object.AddComponent<game::RoundedRect>();
    card.roundedValue = 20;
    card.borderThickness = 4;
    card.borderColor = kBorder;
    card.fillColor = kFill;
    card.enableShadow = true;
    card.shadowColor = kShadow;
    card.shadowBlur = 2;
    card.shadowOffset = {10, -10};
    return card;
  }
};

TEST_F(RoundedRectRenderTest, DrawsRoundedCornersTheBorderOnTheEdgeAndTheOffsetShadow) {
  auto& card = AddCard();
  ASSERT_NE(card.material(), nullptr) << "the rounded-rectangle material should be found in the content folder";
  const engine::Bitmap image = Render(200, 120);

  EXPECT_TRUE(PixelNear(image, 100, 60, kFill)) << "the middle";
  EXPECT_TRUE(PixelNear(image, 57, 60, kFill)) << "just inside the border";
  EXPECT_TRUE(PixelNear(image, 51, 60, kBorder)) << "the left edge";
  EXPECT_TRUE(PixelNear(image, 100, 88, kBorder)) << "the top edge";
  EXPECT_TRUE(PixelNear(image, 148, 60, kBorder)) << "the right edge";
  // The quad's upper-left corner lies outside the corner circle: the background shows through.
  EXPECT_TRUE(PixelNear(image, 51, 88, kBackground)) << "the cut-off upper-left corner";
  // Along the rounded corner, the border follows the curve: 45 degrees out from the circle's centre.
  EXPECT_TRUE(PixelNear(image, 56, 82, kBorder, 8)) << "on the upper-left curve";
  // The lower-right corner is cut too, and the shadow below shows through it.
  EXPECT_TRUE(PixelNear(image, 148, 31, kShadow)) << "the cut-off lower-right corner over the shadow";

  // The shadow is the same shape moved right and down.
  EXPECT_TRUE(PixelNear(image, 155, 60, kShadow)) << "right of the card";
  EXPECT_TRUE(PixelNear(image, 100, 24, kShadow)) << "below the card";
  EXPECT_TRUE(PixelNear(image, 45, 60, kBackground)) << "left of the card";
  EXPECT_TRUE(PixelNear(image, 100, 94, kBackground)) << "above the card";
  EXPECT_TRUE(PixelNear(image, 158, 22, kBackground)) << "the shadow's own rounded lower-right corner";
}

TEST_F(RoundedRectRenderTest, AFillCutKeepsTheOuterCornersAndAStraightCutEdge) {
  auto& card = AddCard();
  card.enableShadow = false;
  card.fillStyle = game::RoundedRect::FillStyle::HorizontalForward;
  card.SetFillAmount(0.5f);  // the body ends at x = 100
  const engine::Bitmap image = Render(200, 120);

  EXPECT_TRUE(PixelNear(image, 51, 88, kBackground)) << "the outer corner stays rounded";
  EXPECT_TRUE(PixelNear(image, 51, 60, kBorder)) << "the left edge";
  EXPECT_TRUE(PixelNear(image, 98, 88, kBorder)) << "the top edge runs up to the cut";
  // No rounding and no border at the cut: the fill runs square into the corner of the cut.
  EXPECT_TRUE(PixelNear(image, 98, 60, kFill)) << "just left of the cut";
  EXPECT_TRUE(PixelNear(image, 98, 82, kFill)) << "just left of the cut, near the top";
  EXPECT_TRUE(PixelNear(image, 101, 60, kBackground)) << "just right of the cut";
}

TEST_F(RoundedRectRenderTest, TheShadowKeepsTheCutShapeWhateverItsOutset) {
  auto& card = AddCard();
  card.manualShadowScale = true;
  card.shadowScale = 10;  // the shadow quad reaches 10 beyond the shape on every side
  card.fillStyle = game::RoundedRect::FillStyle::HorizontalForward;
  card.SetFillAmount(0.5f);  // the body ends at x = 100, its shadow at 110
  const engine::Bitmap image = Render(200, 120);

  EXPECT_TRUE(PixelNear(image, 105, 50, kShadow)) << "under the cut edge, low";
  EXPECT_TRUE(PixelNear(image, 105, 75, kShadow)) << "under the cut edge, high";
  EXPECT_TRUE(PixelNear(image, 115, 50, kBackground)) << "beyond the shadow's cut edge";
  EXPECT_TRUE(PixelNear(image, 115, 75, kBackground)) << "beyond the shadow's cut edge, high";
  EXPECT_TRUE(PixelNear(image, 75, 22, kShadow)) << "below the body";
  EXPECT_TRUE(PixelNear(image, 75, 15, kBackground)) << "in the outset, below the shadow";
  EXPECT_TRUE(PixelNear(image, 62, 22, kBackground)) << "the shadow's rounded lower-left corner";
}

TEST_F(RoundedRectRenderTest, TheSpriteColoursTheBodyAndTheBorderOnlyWhenAskedTo) {
  auto& card = AddCard();
  card.enableShadow = false;
  card.fillColor = {1, 1, 1, 1};
  card.borderColor = {1, 1, 1, 1};
  card.SetSprite(engine::Bitmap::Filled(2, 2, {0, 255, 0, 255}));
  const ColorF green{0, 1, 0, 1};
  const ColorF white{1, 1, 1, 1};
  engine::Bitmap image = Render(200, 120);
  EXPECT_TRUE(PixelNear(image, 100, 60, green)) << "the body";
  EXPECT_TRUE(PixelNear(image, 51, 60, white)) << "the border";

  card.applySpriteToBorder = true;
  card.SetVerticesDirty();
  image = Render(200, 120);
  EXPECT_TRUE(PixelNear(image, 100, 60, green)) << "the body";
  EXPECT_TRUE(PixelNear(image, 51, 60, green)) << "the border";
}

// As a glyph atlas is kept: coverage alone. Left column empty, right one full.
TEST_F(RoundedRectRenderTest, ACoverageOnlySpriteShowsTheFillWhereItCoversAndNothingWhereNot) {
  auto& card = AddCard();
  card.enableShadow = false;
  card.fillColor = {0, 1, 0, 1};
  auto sprite = std::make_shared<engine::Bitmap>();
  sprite->width = 2;
  sprite->height = 1;
  sprite->coverage = {0, 255};
  card.SetSprite(sprite);
  const engine::Bitmap image = Render(200, 120);
  EXPECT_TRUE(PixelNear(image, 60, 60, kBackground)) << "uncovered";
  EXPECT_TRUE(PixelNear(image, 140, 60, {0, 1, 0, 1})) << "covered";
}

}  // namespace
