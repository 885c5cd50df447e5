/*
 * Gives the render tests their common ground: one offscreen window that outlives every suite, and
 * a scene and renderer built anew for each test. A test adds a camera, shapes or a sky through the
 * helpers, calls Render for a bitmap and checks single pixels with PixelNear. The window must be
 * open before SetUp creates a renderer, and a failure to open it aborts the whole run. Screen
 * size, content root and material cache are global state, so tests in one process can't run side
 * by side.
 */
#include "RenderTest.h"

#include <cstdlib>

#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkyRenderer.h"
#include "engine/services/Services.h"

using namespace snake;

namespace snake::render_test {
using engine::services;

// The function's static is created on first use and destroyed at program exit, so the window
// outlives each test's renderer.
std::unique_ptr<engine::Window>& RenderTest::Context() {
  static std::unique_ptr<engine::Window> context;
  return context;
}

// GoogleTest calls this once for each suite, and every fixture derived from RenderTest is a suite
// of its own; the early return lets them all use the first window.
void RenderTest::SetUpTestSuite() {
  if (Context()) return;
  engine::WindowSettings settings;
  settings.offscreen = true;
  settings.width = 16;
  settings.height = 16;
  settings.api = TestedApi();
  auto opened = engine::Window::Open(settings);
  // A render test that quietly skips, or runs on another API than asked, would hide every fault
  // it is there to catch.
  if (!opened) {
    std::fprintf(stderr, "render tests: %s\n", opened.error().reason.c_str());
    std::abort();
  }
  Context() = std::move(opened).value();
  // Auto accepts whatever API was opened; only an explicit request has to match.
  if (settings.api != engine::GlApi::Auto && Context()->glApi() != settings.api) {
    std::fprintf(stderr, "render tests: asked for %s, got \"%s\"\n", engine::GlApiName(settings.api),
                 Context()->glVersion().c_str());
    std::abort();
  }
}

// An unset or unknown value counts as Auto, so a misspelt name does not stop the run.
engine::GlApi TestedApi() {
  const char* asked = std::getenv("SNAKE_TEST_GL");
  if (asked && std::string(asked) == "es3") return engine::GlApi::Es3;
  if (asked && std::string(asked) == "core") return engine::GlApi::Core;
  return engine::GlApi::Auto;
}

// Left empty because later suites still need the window.
void RenderTest::TearDownTestSuite() {}

void RenderTest::SetUp() {
  services.content.SetRoot(SNAKE_CONTENT_DIR);
  engine::ClearMaterialCache();
  context_ = std::make_unique<testing_support::SceneTestContext>();
  renderer_ = std::make_unique<engine::Renderer>();
}

// Tears down in the reverse order of SetUp, then empties the cache so that a material one test
// recoloured does not reach the next.
void RenderTest::TearDown() {
  renderer_.reset();
  context_.reset();
  engine::ClearMaterialCache();
}

engine::Bitmap RenderTest::Render(int width, int height) {
  services.screen = {width, height};
  return renderer_->RenderToBitmap(scene());
}

engine::SceneObject& RenderTest::AddCamera(ColorF clear) {
  engine::SceneObject& object = context_->Create("Camera");
  object.SetTag("MainCamera");
  auto& camera = object.AddComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  camera.clearColor = clear;
  return object;
}

engine::SceneObject& RenderTest::AddSky(ColorF top, ColorF middle, ColorF bottom) {
  engine::SceneObject& object = context_->Create("Sky");
  auto material = std::make_shared<engine::Material>("sky", "TestSky");
  material->SetColor(engine::SkyRenderer::kTopColor, top);
  material->SetColor(engine::SkyRenderer::kMiddleColor, middle);
  material->SetColor(engine::SkyRenderer::kBottomColor, bottom);
  object.AddComponent<engine::SkyRenderer>().material = material;
  return object;
}

engine::SceneObject& RenderTest::AddShape(const std::string& name, engine::PrimitiveMesh mesh, Vec3 position,
                                          Vec3 scale, std::shared_ptr<engine::Material> material,
                                          engine::SceneObject* parent) {
  engine::SceneObject& object = context_->Create(name, parent);
  object.transform().SetPosition(position);
  object.transform().SetLocalScale(scale);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterial = std::move(material);
  return object;
}

// Each call makes a separate material outside the cache; shapes share one only when a test passes
// the same pointer to both.
std::shared_ptr<engine::Material> RenderTest::Unlit(ColorF color) {
  auto material = std::make_shared<engine::Material>("unlit", "TestUnlit");
  material->SetColor(color);
  return material;
}

::testing::AssertionResult PixelNear(const engine::Bitmap& image, int x, int y, ColorF expected, int tolerance) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the " << image.width << "x"
                                         << image.height << " image";
  }
  const Rgba8 got = image.At(x, y);
  const Rgba8 want = expected.ToRgba8();
  const int channels[4][2] = {{got.r, want.r}, {got.g, want.g}, {got.b, want.b}, {got.a, want.a}};
  for (const auto& c : channels) {
    // The limit is inclusive: a channel of 0.2 is 51, so with a tolerance of 2 the values 49 to 53
    // pass and 54 fails.
    if (std::abs(c[0] - c[1]) > tolerance) {
      return ::testing::AssertionFailure()
             << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
             << ", " << int(got.a) << "), expected (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
             << ", " << int(want.a) << ") within " << tolerance;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace snake::render_test
