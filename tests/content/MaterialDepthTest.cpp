// The platforms' faces as the real scene lights them: an unshadowed top shows the colour the
// level set (its hue, saturation and value) and the face towards the camera is darker, so the
// blocks read as blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameRun.h"
#include "OffscreenContext.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "game/GameManager.h"

using namespace snake;

namespace {
using content_test::GameRun;
using engine::services;

struct Hsv {
  float h, s, v;
};
Hsv ToHsv(Rgba8 p) {
  const float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const float d = hi - lo;
  float h = 0.0f;
  if (d > 0.0f) {
    if (hi == r) h = (g - b) / d;
    else if (hi == g) h = 2.0f + (b - r) / d;
    else h = 4.0f + (r - g) / d;
    h /= 6.0f;
    if (h < 0.0f) h += 1.0f;
  }
  return {h, hi > 0.0f ? d / hi : 0.0f, hi};
}
Hsv ToHsv(ColorF c) {
  return ToHsv(c.ToRgba8());
}

TEST(MaterialDepth, ALitTopShowsThePlatformColourAndTheFrontIsDarker) {
  auto opened = testing_support::OpenOffscreenContext();
  ASSERT_TRUE(opened) << opened.error().reason;
  const auto context = std::move(opened).value();
  constexpr int kWidth = 540;
  constexpr int kHeight = 960;
  GameRun run;
  services.screen = {kWidth, kHeight};
  run.Frames(2);
  run.Find("UI").SetActive(false);  // the faces, not what is drawn over them
  engine::Renderer renderer;
  const engine::Bitmap picture = renderer.RenderToBitmap(run.scene());
  const engine::Camera& camera = *run.Find("CameraRig/Camera").GetComponent<engine::Camera>();
  auto seen = [&](Vec3 world) {
    const Vec3 s = camera.WorldToScreenPoint(world, kWidth, kHeight);
    const int x = std::clamp(static_cast<int>(s.x), 0, kWidth - 1);
    const int y = std::clamp(static_cast<int>(s.y), 0, kHeight - 1);
    return ToHsv(picture.At(x, y));
  };

  const engine::Transform& level = run.manager().levels[run.manager().levelNo]->transform();
  int checked = 0;
  for (const engine::Transform* child : level.children()) {
    if (!child->object().CompareTag("PlatformObj")) continue;
    const Vec3 c = child->position();
    const Vec3 half = child->lossyScale() * 0.5f;
    // Only a top below the eye is seen.
    if (c.y + half.y > camera.transform().position().y - 1.0f) continue;
    SCOPED_TRACE(child->object().Path());
    const Hsv authored = ToHsv(child->object().GetComponent<engine::MeshRenderer>()->material()->color());
    // The brightest of a few points of the top: a ledge above may shade part of it.
    Hsv top{0, 0, -1};
    for (float u : {-0.3f, -0.15f, 0.0f, 0.15f, 0.3f}) {
      const Hsv h = seen({c.x + u * half.x, c.y + half.y, c.z - 0.5f * half.z});
      if (h.v > top.v) top = h;
    }
    EXPECT_NEAR(top.h, authored.h, 0.01f);
    EXPECT_NEAR(top.s, authored.s, 0.02f);
    EXPECT_NEAR(top.v, authored.v, 0.02f);
    const Hsv front = seen({c.x, c.y, c.z - half.z});
    EXPECT_NEAR(front.h, authored.h, 0.01f) << "light scales a colour without turning it";
    EXPECT_LT(front.v, top.v - 0.15f) << "the front is darker than the top";
    ++checked;
  }
  EXPECT_GE(checked, 2) << "the first level has the ground and a ledge below the eye";
}

}  // namespace
