/*
 * Draws small scenes and reads back chosen pixels to check the sky, camera projection, depth,
 * lighting, blending and material handling. Each test builds its scene with the fixture's helpers,
 * renders it once or twice and compares pixels with the colours it put in, or with loose bounds
 * where shading decides the exact value. Bitmap rows count upwards from 0 at the bottom of the
 * picture. The parameterised suites run one test body over several box positions or shaders.
 */
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkyRenderer.h"
#include "engine/services/Services.h"

using namespace snake;

namespace snake::render_test {
namespace {
using engine::PrimitiveMesh;

constexpr ColorF kTop{0.2f, 0.4f, 0.9f, 1.0f};
constexpr ColorF kMiddle{0.6f, 0.8f, 0.3f, 1.0f};
constexpr ColorF kBottom{0.9f, 0.5f, 0.1f, 1.0f};
constexpr ColorF kBoxColor{0.85f, 0.1f, 0.45f, 1.0f};
constexpr ColorF kClear{0.05f, 0.05f, 0.1f, 1.0f};

TEST_F(RenderTest, SkyPaintsTopMiddleAndBottomColoursDownTheScreen) {
  AddCamera();
  AddSky(kTop, kMiddle, kBottom);
  // An odd height puts a row exactly half way up.
  const engine::Bitmap image = Render(40, 65);
  // Both side edges and the middle are sampled because the colour may depend on height alone.
  for (int x : {0, 20, 39}) {
    EXPECT_TRUE(PixelNear(image, x, 64, kTop)) << "top row";
    EXPECT_TRUE(PixelNear(image, x, 32, kMiddle)) << "middle row";
    EXPECT_TRUE(PixelNear(image, x, 0, kBottom)) << "bottom row";
  }
}

TEST_F(RenderTest, SkyIsDrawnEvenWithoutACamera) {
  AddSky(kTop, kMiddle, kBottom);
  const engine::Bitmap image = Render(16, 33);
  EXPECT_TRUE(PixelNear(image, 8, 32, kTop));
  EXPECT_TRUE(PixelNear(image, 8, 0, kBottom));
}

// Mirrored pixels add up to the screen size along the axis tested: 52 + 12 = 64 across and 80 + 16
// = 96 up. A flipped axis therefore fails both checks.
struct PlacementCase {
  const char* name;
  Vec3 position;
  int boxX, boxY;      // a pixel the box must cover (64x96 screen)
  int otherX, otherY;  // its mirror image, which must stay empty
};

class BoxPlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BoxPlacementTest, BoxLandsWhereTheCameraSeesIt) {
  const PlacementCase& c = GetParam();
  AddCamera(kClear);
  AddShape("Box", PrimitiveMesh::Box, c.position, {2, 2, 2}, Unlit(kBoxColor));
  const engine::Bitmap image = Render(64, 96);
  EXPECT_TRUE(PixelNear(image, c.boxX, c.boxY, kBoxColor)) << c.name;
  EXPECT_TRUE(PixelNear(image, c.otherX, c.otherY, kClear)) << c.name;

  // And where the camera's own projection puts its centre.
  const auto& camera = *scene().Find("Camera")->GetComponent<engine::Camera>();
  // Half of 96 over tan 30° is about 83 pixels, so the "right" case lands at x = 32 + 83 * 3 / 10,
  // about 56.9, and the cast picks pixel 56. This ties WorldToScreenPoint to what is really drawn.
  const Vec3 centre = camera.WorldToScreenPoint(c.position, 64, 96);
  EXPECT_TRUE(PixelNear(image, static_cast<int>(centre.x), static_cast<int>(centre.y), kBoxColor)) << c.name;
}

// The camera looks along +Z: world +X is screen right and +Y is up, whatever the handedness.
INSTANTIATE_TEST_SUITE_P(Axes, BoxPlacementTest,
                         ::testing::Values(PlacementCase{"right", {3, 0, 10}, 52, 48, 12, 48},
                                           PlacementCase{"left", {-3, 0, 10}, 12, 48, 52, 48},
                                           PlacementCase{"up", {0, 4, 10}, 32, 80, 32, 16},
                                           PlacementCase{"down", {0, -4, 10}, 32, 16, 32, 80}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderTest, BoxBehindTheCameraIsNotDrawn) {
  AddCamera(kClear);
  // Dividing by a negative depth would still put this centred box in the middle of the picture, so
  // the centre pixel is where a missing clip would show.
  AddShape("Box", PrimitiveMesh::Box, {0, 0, -10}, {4, 4, 4}, Unlit(kBoxColor));
  const engine::Bitmap image = Render(32, 48);
  EXPECT_TRUE(PixelNear(image, 16, 24, kClear));
}

TEST_F(RenderTest, NearerBoxHidesTheFartherOneWhateverTheOrder) {
  constexpr ColorF kNear{0.1f, 0.9f, 0.2f, 1.0f};
  AddCamera(kClear);
  // The near box is added first, so drawing in that order without a depth test would let the far
  // one paint over it.
  AddShape("Near", PrimitiveMesh::Box, {0, 0, 6}, {1, 1, 1}, Unlit(kNear));
  AddShape("Far", PrimitiveMesh::Box, {0, 0, 12}, {6, 6, 1}, Unlit(kBoxColor));
  const engine::Bitmap image = Render(32, 48);
  EXPECT_TRUE(PixelNear(image, 16, 24, kNear));
  EXPECT_TRUE(PixelNear(image, 16, 32, kBoxColor));  // the far box shows around it
}

TEST_F(RenderTest, DirectionalLightBrightensTheFacesItShinesOn) {
  AddCamera(kClear);
  auto lit = std::make_shared<engine::Material>("lit", "TestLit");
  lit->SetColor(ColorF::White());
  AddShape("Box", PrimitiveMesh::Box, {0, 0, 6}, {2, 2, 2}, lit);
  auto& sun = context().Create("Sun");
  auto& light = sun.AddComponent<engine::DirectionalLight>();
  // Giving both colours the same grey keeps the ambient level independent of which of them a face
  // takes.
  light.ambientColor = light.groundColor = {0.2f, 0.2f, 0.2f, 1};
  light.intensity = 0.8f;

  // Travelling along +Z, away from the viewer: it falls on the face the camera sees.
  const Rgba8 litFace = Render(32, 48).At(16, 24);
  // Turned to travel towards the viewer: that face is in shadow, only ambient is left.
  sun.transform().SetRotation(Quat::Euler(0, 180, 0));
  // The same renderer draws again, so the turned light also has to be picked up between frames.
  // Ambient alone is 0.2 of white, 51 of 255, which lies between the bounds of 10 and 80.
  const Rgba8 shadowed = Render(32, 48).At(16, 24);
  EXPECT_GT(litFace.r, 200);
  EXPECT_LT(shadowed.r, 80);
  EXPECT_GT(shadowed.r, 10) << "ambient still shows the face";
}

TEST_F(RenderTest, TranslucentRendererBlendsWithWhatIsBehind) {
  AddCamera({0, 0, 1, 1});
  AddShape("Glass", PrimitiveMesh::Box, {0, 0, 5}, {2, 2, 2}, Unlit({1, 0, 0, 0.5f}));
  const engine::Bitmap image = Render(32, 48);
  // Half red over blue gives 0.5 of each, while the picture stays opaque. A second layer of the
  // box, such as its back faces, would push red to 0.75.
  EXPECT_TRUE(PixelNear(image, 16, 24, {0.5f, 0, 0.5f, 1}, 3));
}

TEST_F(RenderTest, MaterialWithAMissingShaderIsSkippedNotFatal) {
  AddCamera(kClear);
  AddShape("Broken", PrimitiveMesh::Box, {0, 0, 5}, {2, 2, 2}, std::make_shared<engine::Material>("no_such_shader"));
  // A shader called lit does exist, so this one must be turned down for the path in its name and
  // not for a missing file. The two messages checked below tell the cases apart.
  AddShape("Sneaky", PrimitiveMesh::Box, {0, 0, 5}, {2, 2, 2}, std::make_shared<engine::Material>("../lit"));
  // Capture starts right before the render because that is when the shaders are looked up and the
  // complaints printed.
  testing::internal::CaptureStderr();
  const engine::Bitmap image = Render(32, 48);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(PixelNear(image, 16, 24, kClear));
  EXPECT_NE(err.find("no_such_shader"), std::string::npos) << err;
  EXPECT_NE(err.find("not a shader name"), std::string::npos) << err;
}

// A texture reaches a program only when the material has one: each shader must still multiply
// the main colour by it.
struct TexturedCase {
  const char* name;
  const char* shader;
  float specular;
};
class TexturedMaterialTest : public RenderTest, public ::testing::WithParamInterface<TexturedCase> {};

TEST_P(TexturedMaterialTest, TheTextureColoursAWhiteMaterial) {
  AddCamera(kClear);
  auto material = std::make_shared<engine::Material>(GetParam().shader, "TestTextured");
  material->SetColor(ColorF::White());
  material->SetFloat(engine::Material::kSpecular, GetParam().specular);
  // All four texels are the same red, so the result does not depend on texture coordinates or
  // filtering.
  material->SetTexture(engine::Bitmap::Filled(2, 2, {255, 0, 0, 255}));
  AddShape("Box", PrimitiveMesh::Box, {0, 0, 5}, {2, 2, 2}, material);
  const Rgba8 face = Render(32, 48).At(16, 24);
  // The bounds are wide because the lit shader also shades the face; what counts is that red
  // stands far above green and blue.
  EXPECT_GT(face.r, 120);
  EXPECT_LT(face.g, 40) << "white, as if there were no texture";
  EXPECT_LT(face.b, 40);
}

// A glyph atlas keeps coverage alone: fully covered, it leaves a white material white.
TEST_P(TexturedMaterialTest, ACoverageOnlyTextureIsWhiteWhereItCovers) {
  AddCamera(kClear);
  auto material = std::make_shared<engine::Material>(GetParam().shader, "TestCoverage");
  material->SetColor(ColorF::White());
  material->SetFloat(engine::Material::kSpecular, GetParam().specular);
  auto coverage = std::make_shared<engine::Bitmap>();
  coverage->width = coverage->height = 2;
  // One byte for each of the 2 x 2 pixels; the colour pixels stay unset, so coverage is the only
  // data to upload.
  coverage->coverage.assign(4, 255);
  material->SetTexture(coverage);
  AddShape("Box", PrimitiveMesh::Box, {0, 0, 5}, {2, 2, 2}, material);
  const Rgba8 face = Render(32, 48).At(16, 24);
  EXPECT_GT(face.r, 120);
  EXPECT_GT(face.g, 120) << "white, not the coverage read as red";
  EXPECT_GT(face.b, 120);
}

// Glossy runs the lit shader again with a specular value above zero, so the texture is also
// checked with highlights on. Test names come from the first field and must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Shaders, TexturedMaterialTest,
                         ::testing::Values(TexturedCase{"Unlit", "unlit", 0.0f}, TexturedCase{"Lit", "lit", 0.0f},
                                           TexturedCase{"Glossy", "lit", 0.5f}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace snake::render_test
