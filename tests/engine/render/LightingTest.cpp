/*
 * Renders small scenes and reads pixels back to check ambient light, hue under strong light,
 * highlights, haze and sun shadows. Lit and AddSun build the usual material and light, while ToHsv
 * and Brightness turn a pixel into values that can be compared. The camera, shapes and light have
 * to be set before Render, since the image shows the scene as it is at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/scene/SceneObject.h"

using namespace snake;

namespace snake::render_test {
namespace {
using engine::DirectionalLight;
using engine::PrimitiveMesh;

std::shared_ptr<engine::Material> Lit(ColorF color) {
  auto material = std::make_shared<engine::Material>("lit", "TestLit");
  material->SetColor(color);
  return material;
}

// Gives sky and ground the same ambient, so it does not depend on which way a surface faces; a
// test that wants them apart sets the two colours afterwards.
DirectionalLight& AddSun(testing_support::SceneTestContext& context, Quat rotation, float intensity, float ambient) {
  auto& sun = context.Create("Sun");
  sun.transform().SetRotation(rotation);
  auto& light = sun.AddComponent<DirectionalLight>();
  light.intensity = intensity;
  light.ambientColor = light.groundColor = {ambient, ambient, ambient, 1};
  return light;
}

struct Hsv {
  float h, s, v;
};

// Hue comes out as 0..1 rather than degrees. For 255, 0, 128 red is highest: (0 - 0.502) / 1 =
// -0.502, over 6 gives -0.084, and adding 1 wraps it to 0.916. Equal channels have no spread, so
// hue and saturation stay 0.
Hsv ToHsv(Rgba8 c) {
  const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  float h = 0;
  if (d > 0) {
    if (hi == r) h = std::fmod((g - b) / d, 6.0f);
    else if (hi == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h = h / 6.0f;
    if (h < 0) h += 1;
  }
  return {h, hi > 0 ? d / hi : 0, hi};
}

int Brightness(Rgba8 c) {
  return c.r + c.g + c.b;
}

TEST_F(RenderTest, AmbientLightComesFromTheSkyAboveAndTheGroundBelow) {
  AddCamera();
  AddShape("Ball", PrimitiveMesh::Sphere, {0, 0, 4}, {3, 3, 3}, Lit(ColorF::White()));
  // No sun at all, so what the ball shows is the ambient light alone.
  DirectionalLight& light = AddSun(context(), Quat::Identity(), 0.0f, 0.0f);
  light.ambientColor = {0.9f, 0.9f, 0.9f, 1};
  light.groundColor = {0.2f, 0.2f, 0.2f, 1};
  const engine::Bitmap image = Render(48, 48);
  // Near the ball's top its surface faces up, near its bottom down.
  const Rgba8 top = image.At(24, 38);
  // Rows count from the bottom, so 10 is low on the ball and 38 high.
  const Rgba8 bottom = image.At(24, 10);
  EXPECT_GT(top.r, 190);
  EXPECT_LT(bottom.r, 90);
  EXPECT_GT(bottom.r, 30) << "the ground's light still shows";
}

class HueTest : public RenderTest, public ::testing::WithParamInterface<float> {};

TEST_P(HueTest, LightKeepsTheHueAndSaturationOfTheColourEvenPastFullBrightness) {
  // A platform colour (hue 0.9, saturation 0.3, value 0.9) under a sun of this intensity.
  const float intensity = GetParam();
  AddCamera();
  AddShape("Wall", PrimitiveMesh::Box, {0, 0, 6}, {20, 20, 1}, Lit(HsvToRgb(0.9f, 0.3f, 0.9f)));
  AddSun(context(), Quat::Identity(), intensity, 0.3f);
  const Hsv seen = ToHsv(Render(32, 32).At(16, 16));
  EXPECT_NEAR(seen.h, 0.9f, 0.01f);
  EXPECT_NEAR(seen.s, 0.3f, 0.02f);
  // Lit past full brightness, the colour is scaled back whole rather than clipped per channel.
  if (intensity > 2.0f) {
    // At 3.0 the brightest channel reaches full and the others keep their ratio to it; clipping
    // each channel alone would bleach the colour and upset the saturation checked above.
    EXPECT_NEAR(seen.v, 1.0f, 0.005f);
  }
}

INSTANTIATE_TEST_SUITE_P(Intensities, HueTest, ::testing::Values(0.3f, 0.8f, 3.0f));

TEST_F(RenderTest, AGlossyMaterialHasAHighlightAndAMattOneHasNone) {
  // A dark red ball: only a highlight, which adds the light's white, can bring green into it.
  auto matt = Lit({0.6f, 0, 0, 1});
  auto glossy = Lit({0.6f, 0, 0, 1});
  glossy->SetFloat(engine::Material::kSpecular, 0.6f);
  glossy->SetFloat(engine::Material::kShininess, 20.0f);
  AddCamera();
  AddShape("Matt", PrimitiveMesh::Sphere, {-1.6f, 0, 6}, {2.5f, 2.5f, 2.5f}, matt);
  AddShape("Glossy", PrimitiveMesh::Sphere, {1.6f, 0, 6}, {2.5f, 2.5f, 2.5f}, glossy);
  // The sun shines from behind the camera, a little from above.
  AddSun(context(), Quat::Euler(15, 0, 0), 0.8f, 0.2f);
  const engine::Bitmap image = Render(96, 48);
  int mattGreen = 0;
  int glossyGreen = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The matt ball is in the left half and the glossy one in the right, so each half keeps its
      // own highest green.
      int& most = x < image.width / 2 ? mattGreen : glossyGreen;
      most = std::max(most, static_cast<int>(image.At(x, y).g));
    }
  }
  EXPECT_LE(mattGreen, 2);
  EXPECT_GT(glossyGreen, 60);
}

struct HazeCase {
  const char* name;
  float depth;       // of the box in front of the camera
  bool takesTheSky;  // else it keeps its own colour
};

class HazeTest : public RenderTest, public ::testing::WithParamInterface<HazeCase> {};

TEST_P(HazeTest, FarSurfacesFadeIntoTheSkyBehindThem) {
  constexpr ColorF kSky{0.55f, 0.7f, 0.95f, 1};
  constexpr ColorF kBox{0.9f, 0.2f, 0.1f, 1};
  auto& camera = *AddCamera().GetComponent<engine::Camera>();
  camera.farClip = 500;
  camera.hazeStart = 20;
  camera.hazeEnd = 60;
  camera.hazeAmount = 1;
  // One colour from top to bottom, so the sky behind the box is known wherever it is sampled.
  AddSky(kSky, kSky, kSky);
  const float d = GetParam().depth;
  // Scaled with its depth, so it fills about the same part of the view in both rows.
  AddShape("Box", PrimitiveMesh::Box, {0, 0, d}, {d, d, 1}, Unlit(kBox));
  const engine::Bitmap image = Render(32, 32);
  EXPECT_TRUE(PixelNear(image, 16, 16, GetParam().takesTheSky ? kSky : kBox, 3)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Depths, HazeTest,
                         ::testing::Values(HazeCase{"NearerThanTheStart", 15, false},
                                           HazeCase{"BeyondTheEnd", 80, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderTest, HazeHalfWayBlendsPartOfTheSkyIn) {
  constexpr ColorF kSky{0.1f, 0.9f, 0.1f, 1};
  auto& camera = *AddCamera().GetComponent<engine::Camera>();
  camera.hazeStart = 20;
  camera.hazeEnd = 60;
  camera.hazeAmount = 1;
  AddSky(kSky, kSky, kSky);
  // The depth is (40 - 20) / (60 - 20) = 0.5 of the way through the haze. The box's own green is
  // about 26 and the sky's about 230, so the bounds rule out both ends.
  AddShape("Box", PrimitiveMesh::Box, {0, 0, 40}, {40, 40, 1}, Unlit({0.9f, 0.1f, 0.1f, 1}));
  const Rgba8 seen = Render(32, 32).At(16, 16);
  EXPECT_GT(seen.g, 60);
  EXPECT_LT(seen.g, 200);
  EXPECT_GT(seen.r, 60);
}

// A plate seen from above with a box hovering over its middle, the sun straight above.
class ShadowTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    auto& camera = AddCamera();
    camera.transform().SetPosition({0, 12, 0});
    camera.transform().SetRotation(Quat::Euler(90, 0, 0));  // looking straight down
    AddShape("Plate", PrimitiveMesh::Box, {0, 0, 0}, {12, 1, 12}, Lit(ColorF::White()));
    AddShape("Hover", PrimitiveMesh::Box, {3, 3, 0}, {2, 2, 2}, Lit(ColorF::White()));
    sun = &AddSun(context(), Quat::Euler(90, 0, 0), 0.7f, 0.25f);
  }

  // The plate's brightness in the hovering box's shadow and far from it, the sun slanted so the
  // shadow falls beside the box on screen (screen up is +Z here).
  struct Seen {
    int shaded;
    int open;
  };
  // The two turns share the X axis and add up to 55 degrees. The rotation is set, not added to, so
  // repeated calls see the same sun.
  Seen Look() {
    sun->object().transform().SetRotation(Quat::Euler(90, 0, 0) * Quat::Euler(-35, 0, 0));
    const engine::Bitmap image = Render(64, 64);
    // Both points are on row 44, 15 columns either side of the middle, so the shadow is what sets
    // them apart.
    return {Brightness(image.At(47, 44)), Brightness(image.At(17, 44))};
  }

  DirectionalLight* sun = nullptr;
};

TEST_F(ShadowTest, AnObjectShadowsTheSurfaceBelowItFromTheSun) {
  const Seen seen = Look();
  // Brightness adds three channels, so 150 is 50 a channel.
  EXPECT_LT(seen.shaded + 150, seen.open) << "shaded " << seen.shaded << ", open " << seen.open;
  EXPECT_GT(seen.shaded, 100) << "the ambient light still shows in the shadow";
}

TEST_F(ShadowTest, NoShadowWhenTheLightCastsNone) {
  for (const bool off : {true, false}) {
    if (off) sun->shadows = false;
    else sun->shadowStrength = 0.0f;
    const Seen seen = Look();
    EXPECT_NEAR(seen.shaded, seen.open, 6) << (off ? "shadows off" : "strength 0");
    // Restored so the second round tests the strength alone.
    sun->shadows = true;
    sun->shadowStrength = 1.0f;
  }
}

TEST_F(ShadowTest, ShadowsComeBackAfterTheRendererGaveItsMemoryBack) {
  const Seen before = Look();
  renderer().ReleaseCaches();
  const Seen after = Look();
  EXPECT_EQ(after.shaded, before.shaded);
  EXPECT_EQ(after.open, before.open);
}

TEST_F(ShadowTest, AHalfStrengthShadowTakesHalfTheSun) {
  const Seen full = Look();
  sun->shadowStrength = 0.5f;
  const Seen half = Look();
  // Full shadow leaves the ambient A and open ground has A plus the sun S; half strength leaves A
  // + S / 2, the mean of the two. With 200 and 600, say, that is 400.
  EXPECT_NEAR(half.shaded, (full.shaded + full.open) / 2, 12);
}

}  // namespace
}  // namespace snake::render_test
