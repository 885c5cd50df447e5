// A window shrunk to a single pixel and grown back: the renderer's offscreen targets and the UI
// canvas follow the screen down to 1x1 with finite layouts, and back at the old size the same
// scene draws the same picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameRun.h"
#include "OffscreenContext.h"
#include "engine/graphics/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

using namespace snake;

namespace snake::robustness {
namespace {
using engine::services;

bool Finite(RectF r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

int PixelsApart(const engine::Bitmap& a, const engine::Bitmap& b) {
  int apart = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const Rgba8 p = a.pixels[i];
    const Rgba8 q = b.pixels[i];
    if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++apart;
  }
  return apart;
}

TEST(WindowSize, ShrunkToOnePixelAndBackDrawsTheSamePictureAgain) {
  auto opened = testing_support::OpenOffscreenContext();
  ASSERT_TRUE(opened) << opened.error().reason;
  const auto context = std::move(opened).value();

  harness::GameRunSettings settings;
  settings.content = harness::FixturesDir();
  settings.scene = "robustness/scenes/fifteen_levels.json";
  harness::GameRun run(settings);
  int frame = 0;
  // One tap shows the game screen with its bar and labels; then the snake rests.
  run.SetPointerFeed([&](engine::Pointer& pointer) {
    if (frame == 0) pointer.Press({540, 960});
    if (frame == 1) pointer.Release();
    ++frame;
  });
  engine::Renderer renderer;
  auto playAt = [&](int width, int height, int frames) {
    services.screen = {width, height};
    for (int f = 0; f < frames; ++f) {
      run.RunFrame();
      renderer.Render(run.scene());
    }
    return renderer.RenderToBitmap(run.scene());
  };

  const engine::Bitmap before = playAt(216, 384, 150);
  const engine::Bitmap tiny = playAt(1, 1, 10);
  EXPECT_EQ(tiny.width, 1);
  EXPECT_EQ(tiny.height, 1);
  EXPECT_EQ(tiny.pixels.size(), 1u);
  const engine::SceneObject* ui = run.scene().Find("UI");
  ASSERT_NE(ui, nullptr);
  const float scale = ui->GetComponent<engine::Canvas>()->ScaleFactor();
  EXPECT_TRUE(std::isfinite(scale) && scale > 0.0f) << scale;
  const engine::SceneObject* bar = run.scene().Find("UI/Game/Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->activeInHierarchy());
  EXPECT_TRUE(Finite(bar->GetComponent<engine::RectLayout>()->rect()));

  const engine::Bitmap after = playAt(216, 384, 10);
  ASSERT_EQ(after.pixels.size(), before.pixels.size());
  EXPECT_EQ(PixelsApart(before, after), 0);
  EXPECT_EQ(engine::services.faults.count(), 0);
}

}  // namespace
}  // namespace snake::robustness
