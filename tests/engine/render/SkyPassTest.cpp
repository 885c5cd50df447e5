#include <gtest/gtest.h>

#include <memory>

#include "RenderTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SkyRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"

using namespace snake;

// Without samples the sky is drawn once and copied in under each frame; with them it is drawn behind
// the scene every frame. These hold the copy to what drawing it would give, frame after frame.

namespace snake::render_test {
namespace {
using engine::PrimitiveMesh;

constexpr ColorF kTop{0.2f, 0.4f, 0.9f, 1.0f};
constexpr ColorF kMiddle{0.6f, 0.8f, 0.3f, 1.0f};
constexpr ColorF kBottom{0.9f, 0.5f, 0.1f, 1.0f};
constexpr ColorF kBoxColor{0.85f, 0.1f, 0.45f, 1.0f};

::testing::AssertionResult SamePixels(const engine::Bitmap& got, const engine::Bitmap& want) {
  if (got.width != want.width || got.height != want.height) {
    return ::testing::AssertionFailure() << got.width << "x" << got.height << " against " << want.width << "x"
                                         << want.height;
  }
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      const Rgba8 a = got.At(x, y);
      const Rgba8 b = want.At(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int(a.r) << " " << int(a.g) << " " << int(a.b) << " "
               << int(a.a) << ", not " << int(b.r) << " " << int(b.g) << " " << int(b.b) << " " << int(b.a);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class SkyPassTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    renderer().SetSamples(0);
    AddCamera();
    sky_ = AddSky(kTop, kMiddle, kBottom).GetComponent<engine::SkyRenderer>();
  }

  // The same scene drawn by a renderer that has kept nothing, its sky drawn behind the scene: with
  // nothing but the sky every sample of a pixel is alike, so its samples resolve to the drawn sky.
  engine::Bitmap DrawnFresh(int width, int height) {
    engine::Renderer fresh;
    fresh.SetSamples(4);
    engine::services.screen = {width, height};
    return fresh.RenderToBitmap(scene());
  }

  // Two frames: the first draws the sky behind the scene, the second keeps a picture of it.
  void RenderTwice(int width, int height) {
    Render(width, height);
    Render(width, height);
  }

  engine::SkyRenderer* sky_ = nullptr;
};

TEST_F(SkyPassTest, TheCopiedSkyIsTheDrawnSkyPixelForPixel) {
  // An odd height puts a row exactly on the middle colour; the third frame is a copy only.
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(SamePixels(Render(40, 65), DrawnFresh(40, 65))) << frame;
}

TEST_F(SkyPassTest, ARecolouredSkyShowsInTheNextFrame) {
  RenderTwice(32, 48);
  sky_->material->SetColor(engine::SkyRenderer::kMiddleColor, {0.1f, 0.1f, 0.7f, 1.0f});
  EXPECT_TRUE(SamePixels(Render(32, 48), DrawnFresh(32, 48))) << "a colour";
  sky_->material = std::make_shared<engine::Material>(*sky_->material);
  sky_->material->SetColor(engine::SkyRenderer::kTopColor, {0.9f, 0.9f, 0.2f, 1.0f});
  EXPECT_TRUE(SamePixels(Render(32, 48), DrawnFresh(32, 48))) << "another material";
}

TEST_F(SkyPassTest, ANewSizeGetsItsOwnSky) {
  RenderTwice(32, 48);
  EXPECT_TRUE(SamePixels(Render(48, 33), DrawnFresh(48, 33))) << "wider and shorter";
  EXPECT_TRUE(SamePixels(Render(48, 80), DrawnFresh(48, 80))) << "the same width, taller";
  EXPECT_TRUE(SamePixels(Render(64, 80), DrawnFresh(64, 80))) << "the same height, wider";
}

TEST_F(SkyPassTest, WithTheSkyGoneTheClearColourShows) {
  constexpr ColorF kClear{0.05f, 0.3f, 0.1f, 1.0f};
  scene().Find("Camera")->GetComponent<engine::Camera>()->clearColor = kClear;
  RenderTwice(16, 24);
  sky_->SetEnabled(false);
  const engine::Bitmap image = Render(16, 24);
  EXPECT_TRUE(PixelNear(image, 8, 23, kClear, 0));
  EXPECT_TRUE(PixelNear(image, 8, 0, kClear, 0));
}

TEST_F(SkyPassTest, TheSceneDrawsOverTheCopiedSkyWithItsDepthStartedAfresh) {
  engine::SceneObject& box = AddShape("Box", PrimitiveMesh::Box, {0, 0, 4}, {2, 2, 2}, Unlit(kBoxColor));
  Render(32, 32);
  const engine::Bitmap near = Render(32, 32);
  EXPECT_TRUE(PixelNear(near, 16, 16, kBoxColor, 0));
  EXPECT_FALSE(PixelNear(near, 1, 1, kBoxColor, 60)) << "the sky around it";
  // Farther than last frame's depth: it shows only if that depth is gone.
  box.transform().SetPosition({0, 0, 12});
  EXPECT_TRUE(PixelNear(Render(32, 32), 16, 16, kBoxColor, 0));
}

TEST_F(SkyPassTest, AfterTheCachesAreFreedTheSkyIsDrawnAgain) {
  RenderTwice(24, 40);
  renderer().ReleaseCaches();
  EXPECT_TRUE(SamePixels(Render(24, 40), DrawnFresh(24, 40)));
}

}  // namespace
}  // namespace snake::render_test
