#pragma once
// Offscreen rendering for tests: one hidden GL context for the whole test binary (SDL's offscreen
// driver, no display needed), a fresh scene and renderer per test, and pixel checks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Color.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "support/SceneTestContext.h"

namespace snake::render_test {

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  engine::Scene& scene() { return context_->scene(); }
  testing_support::SceneTestContext& context() { return *context_; }
  engine::Renderer& renderer() { return *renderer_; }

  // Renders at that size with the screen set to match, so the UI lays out for it.
  engine::Bitmap Render(int width, int height);

  // A camera at the origin looking along +Z, vertical field of view 60 degrees.
  engine::SceneObject& AddCamera(ColorF clear = {0, 0, 0, 1});
  // A sky from a fresh material with the three colours.
  engine::SceneObject& AddSky(ColorF top, ColorF middle, ColorF bottom);
  // An object with a renderer of that mesh drawing `material`.
  engine::SceneObject& AddShape(const std::string& name, engine::PrimitiveMesh mesh, Vec3 position, Vec3 scale,
                                std::shared_ptr<engine::Material> material, engine::SceneObject* parent = nullptr);
  static std::shared_ptr<engine::Material> Unlit(ColorF color);

 private:
  static std::unique_ptr<engine::Window>& Context();
  std::unique_ptr<testing_support::SceneTestContext> context_;
  std::unique_ptr<engine::Renderer> renderer_;
};

// The API the render tests run on: SNAKE_TEST_GL=core or es3, else the program's default.
engine::GlApi TestedApi();

// Each channel of the pixel within `tolerance` of the colour (in 0..255 steps).
::testing::AssertionResult PixelNear(const engine::Bitmap& image, int x, int y, ColorF expected, int tolerance = 2);

}  // namespace snake::render_test
