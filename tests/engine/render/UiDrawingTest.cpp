#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/graphics/Bitmap.h"
#include "engine/render/detail/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIMeshBuilder.h"

using namespace snake;

namespace snake::render_test {
namespace {
using engine::PrimitiveMesh;

constexpr ColorF kScene{0.2f, 0.5f, 0.3f, 1};
constexpr ColorF kImage{0.95f, 0.2f, 0.6f, 1};

class UiDrawingTest : public RenderTest {
 protected:
  // A 3D box filling the view, and a canvas whose units are the screen's pixels.
  engine::SceneObject& SetUpCanvas() {
    AddCamera();
    AddShape("Wall", PrimitiveMesh::Box, {0, 0, 10}, {40, 40, 1}, Unlit(kScene));
    auto& canvasObject = context().Create("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {64, 96};
    return canvasObject;
  }

  engine::Image& AddImage(engine::SceneObject& parent, Vec2 lowerLeft, Vec2 size, ColorF tint) {
    auto& object = context().Create("Image", &parent);
    auto& layout = object.AddComponent<engine::RectLayout>();
    layout.anchorMin = layout.anchorMax = {0, 0};
    layout.pivot = {0, 0};
    layout.anchoredPosition = lowerLeft;
    layout.sizeDelta = size;
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(tint);
    return image;
  }
};

TEST_F(UiDrawingTest, ImageCoversItsLayoutRectangleOverTheScene) {
  auto& canvas = SetUpCanvas();
  AddImage(canvas, {8, 16}, {20, 30}, kImage);
  const engine::Bitmap image = Render(64, 96);
  // Inside, at both corners of the rectangle [8, 28) x [16, 46).
  EXPECT_TRUE(PixelNear(image, 8, 16, kImage));
  EXPECT_TRUE(PixelNear(image, 27, 45, kImage));
  EXPECT_TRUE(PixelNear(image, 18, 30, kImage));
  // Just outside each edge the scene shows.
  EXPECT_TRUE(PixelNear(image, 7, 30, kScene));
  EXPECT_TRUE(PixelNear(image, 28, 30, kScene));
  EXPECT_TRUE(PixelNear(image, 18, 15, kScene));
  EXPECT_TRUE(PixelNear(image, 18, 46, kScene));
}

TEST_F(UiDrawingTest, CanvasScaleAndNestedLayoutsPlaceTheImage) {
  auto& canvasObject = SetUpCanvas();
  // Reference 32x48 on a 64x96 screen: every canvas unit is two pixels.
  canvasObject.GetComponent<engine::Canvas>()->referenceResolution = {32, 48};
  auto& panel = context().Create("Panel", &canvasObject);
  auto& layout = panel.AddComponent<engine::RectLayout>();
  layout.anchorMin = {0.5f, 0.5f};
  layout.anchorMax = {0.5f, 0.5f};
  layout.sizeDelta = {16, 16};              // centred: canvas units [8, 24) x [16, 32)
  AddImage(panel, {0, 0}, {4, 4}, kImage);  // at the panel's lower-left corner
  const engine::Bitmap image = Render(64, 96);
  EXPECT_TRUE(PixelNear(image, 17, 33, kImage));
  EXPECT_TRUE(PixelNear(image, 23, 39, kImage));
  EXPECT_TRUE(PixelNear(image, 25, 41, kScene));
  EXPECT_TRUE(PixelNear(image, 15, 31, kScene));
}

TEST_F(UiDrawingTest, LaterGraphicsDrawOnTopAndTranslucentOnesBlend) {
  auto& canvas = SetUpCanvas();
  AddImage(canvas, {0, 0}, {64, 96}, {0, 0, 1, 1});
  AddImage(canvas, {0, 0}, {32, 96}, {1, 0, 0, 0.5f});
  const engine::Bitmap image = Render(64, 96);
  EXPECT_TRUE(PixelNear(image, 16, 48, {0.5f, 0, 0.5f, 1}, 3));
  EXPECT_TRUE(PixelNear(image, 48, 48, {0, 0, 1, 1}));
}

TEST_F(UiDrawingTest, SpriteIsSampledAcrossTheRectangle) {
  auto& canvas = SetUpCanvas();
  auto& image = AddImage(canvas, {0, 0}, {64, 96}, ColorF::White());
  // Two columns: left red, right blue (row 0 is the bottom, as on screen).
  auto sprite = engine::Bitmap::Filled(2, 1, {255, 0, 0, 255});
  sprite->pixels[1] = {0, 0, 255, 255};
  image.SetSprite(sprite);
  const engine::Bitmap shot = Render(64, 96);
  EXPECT_TRUE(PixelNear(shot, 4, 48, {1, 0, 0, 1}, 3));
  EXPECT_TRUE(PixelNear(shot, 60, 48, {0, 0, 1, 1}, 3));
}

TEST_F(UiDrawingTest, ACoverageOnlySpriteIsTheTintWhereItCoversAndClearWhereNot) {
  // As a glyph atlas is kept: no colour, only coverage. Left column empty, right one full.
  auto& canvas = SetUpCanvas();
  auto& image = AddImage(canvas, {0, 0}, {64, 96}, kImage);
  auto sprite = std::make_shared<engine::Bitmap>();
  sprite->width = 2;
  sprite->height = 1;
  sprite->coverage = {0, 255};
  image.SetSprite(sprite);
  const engine::Bitmap shot = Render(64, 96);
  EXPECT_TRUE(PixelNear(shot, 4, 48, kScene, 3));
  EXPECT_TRUE(PixelNear(shot, 60, 48, kImage, 3));
}

TEST_F(UiDrawingTest, HiddenGraphicsAndCanvasesDrawNothing) {
  auto& canvas = SetUpCanvas();
  auto& image = AddImage(canvas, {0, 0}, {64, 96}, kImage);
  image.SetEnabled(false);
  EXPECT_TRUE(PixelNear(Render(64, 96), 32, 48, kScene));
  image.SetEnabled(true);
  canvas.SetActive(false);
  EXPECT_TRUE(PixelNear(Render(64, 96), 32, 48, kScene));
  canvas.SetActive(true);
  EXPECT_TRUE(PixelNear(Render(64, 96), 32, 48, kImage));
}

TEST_F(UiDrawingTest, GraphicWithoutALayoutIsReportedAndSkipped) {
  auto& canvas = SetUpCanvas();
  context().Create("Loose", &canvas).AddComponent<engine::Image>().SetColor(kImage);
  testing::internal::CaptureStderr();
  const engine::Bitmap image = Render(64, 96);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(PixelNear(image, 32, 48, kScene));
  EXPECT_NE(err.find("RectLayout"), std::string::npos) << err;
}

// A graphic of as many quads over its whole rectangle as asked.
class Quads : public engine::Graphic {
 public:
  int quads = 1;
  void PopulateMesh(engine::UIMeshBuilder& builder) override {
    builder.Clear();
    const RectF r = PixelAdjustedRect();
    const Rgba8 c = color().ToRgba8();
    for (int i = 0; i < quads; ++i) {
      const auto first = static_cast<std::int32_t>(builder.vertexCount());
      for (Vec3 p : {Vec3{r.x, r.y, 0}, Vec3{r.x, r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0}, Vec3{r.xMax(), r.y, 0}}) {
        builder.AddVertex(p, c, {}, {}, {}, {}, {}, {});
      }
      builder.AddTriangle(first, first + 1, first + 2);
      builder.AddTriangle(first + 2, first + 3, first);
    }
  }
};

// The pass uploads a mesh whole: one past its bound is reported and skipped, one at it drawn.
TEST_F(UiDrawingTest, AMeshPastTheVertexBoundIsReportedAndNotDrawn) {
  auto& canvas = SetUpCanvas();
  auto& object = context().Create("Many", &canvas);
  auto& layout = object.AddComponent<engine::RectLayout>();
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 1};
  layout.sizeDelta = {0, 0};
  auto& quads = object.AddComponent<Quads>();
  quads.SetColor(kImage);
  quads.quads = engine::UiPass::kMaxMeshVertices / 4;
  EXPECT_TRUE(PixelNear(Render(64, 96), 32, 48, kImage));
  quads.quads += 1;
  quads.SetVerticesDirty();
  testing::internal::CaptureStderr();
  const engine::Bitmap image = Render(64, 96);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(PixelNear(image, 32, 48, kScene));
  EXPECT_NE(err.find("UI 'Canvas/Many': its mesh of 262148 vertices is more than 262144"), std::string::npos) << err;
}

}  // namespace
}  // namespace snake::render_test

namespace snake::render_test {
namespace {

TEST_F(UiDrawingTest, StretchedImageFollowsTheScreenWhenItIsResized) {
  auto& canvas = SetUpCanvas();
  // Matched by height: a wider screen gives the canvas more units across, not bigger ones.
  canvas.GetComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
  auto& object = context().Create("Band", &canvas);
  auto& layout = object.AddComponent<engine::RectLayout>();
  layout.anchorMin = {0, 0};
  layout.anchorMax = {1, 0};  // spans the canvas's width
  layout.pivot = {0, 0};
  layout.sizeDelta = {0, 10};
  object.AddComponent<engine::Image>().SetColor(kImage);

  EXPECT_TRUE(PixelNear(Render(64, 96), 60, 5, kImage));
  // Twice as wide: a mesh kept from the first size would cover only the left half.
  const engine::Bitmap wide = Render(128, 96);
  EXPECT_TRUE(PixelNear(wide, 124, 5, kImage));
  EXPECT_TRUE(PixelNear(wide, 124, 20, kScene));
}

// Asked for memory back, the renderer lets go of its meshes, textures and programs; the next frame
// builds them again and draws the same picture.
TEST_F(UiDrawingTest, ReleasedCachesAreBuiltAgainForTheSamePicture) {
  auto& canvas = SetUpCanvas();
  AddImage(canvas, {8, 16}, {20, 30}, kImage);
  auto& label = context().Create("Label", &canvas);
  label.AddComponent<engine::RectLayout>().sizeDelta = {60, 20};
  auto& text = label.AddComponent<engine::TextLabel>();
  text.SetText("Level 3");
  text.SetFontSize(12);
  const engine::Bitmap before = Render(64, 96);
  const auto cached = renderer().cachedResources();
  ASSERT_GT(cached.meshes, 0);
  ASSERT_GT(cached.textures, 0) << "the glyph atlas";
  ASSERT_GT(cached.shaders, 1);

  renderer().ReleaseCaches();
  const auto released = renderer().cachedResources();
  EXPECT_EQ(released.meshes, 0);
  EXPECT_EQ(released.textures, 0);
  EXPECT_EQ(released.shaders, 0);

  const engine::Bitmap after = Render(64, 96);
  EXPECT_EQ(after.pixels, before.pixels);
  EXPECT_EQ(renderer().cachedResources().textures, cached.textures);
}

}  // namespace
}  // namespace snake::render_test
