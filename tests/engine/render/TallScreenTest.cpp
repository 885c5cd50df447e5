// A camera that keeps its width on a tall screen sees more above and below than its authored
// field of view: everything drawn there is lit as anywhere else, shadows included.

#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/scene/SceneObject.h"

using namespace snake;

namespace snake::render_test {
namespace {

int Brightness(Rgba8 c) {
  return c.r + c.g + c.b;
}

TEST_F(RenderTest, ShadowsReachTheTopOfATallScreen) {
  // Looking straight down at a wide plate (screen up is +Z), on a screen four times as tall as
  // wide: the authored 60 degrees reach 6.6 units up the plate, the kept width 26.6.
  auto& eye = AddCamera();
  eye.transform().SetPosition({0, 12, 0});
  eye.transform().SetRotation(Quat::Euler(90, 0, 0));
  eye.GetComponent<engine::Camera>()->keepWidthBelowAspect = 1.0f;
  auto lit = std::make_shared<engine::Material>("lit", "TestLit");
  lit->SetColor(ColorF::White());
  AddShape("Plate", engine::PrimitiveMesh::Box, {0, 0, 0}, {80, 1, 80}, lit);
  // A box hovering far up the screen, its shadow thrown towards the screen's middle.
  AddShape("Hover", engine::PrimitiveMesh::Box, {0, 3, 18}, {2, 2, 2}, lit);
  auto& sun = context().Create("Sun");
  sun.transform().SetRotation(Quat::Euler(90, 0, 0) * Quat::Euler(35, 0, 0));
  auto& light = sun.AddComponent<engine::DirectionalLight>();
  light.intensity = 0.7f;
  light.ambientColor = light.groundColor = {0.25f, 0.25f, 0.25f, 1};

  const engine::Bitmap image = Render(32, 128);
  const int shaded = Brightness(image.At(16, 103));
  const int open = Brightness(image.At(16, 128 - 103));
  EXPECT_LT(shaded + 150, open) << "shaded " << shaded << ", open " << open;
}

}  // namespace
}  // namespace snake::render_test
