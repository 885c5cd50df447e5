// How much of the world the camera shows on screens of every shape: a fixed vertical field of
// view on wide screens, and on screens narrower than the aspect it keeps the width of, a vertical
// field widened just enough to show that aspect's width.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/graphics/Camera.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
constexpr float kKept = 9.0f / 16.0f;
constexpr float kDepth = 10.0f;
const float kTanHalf = std::tan(32.0f * 3.14159265f / 180.0f);  // of the 64 degrees authored

engine::Camera& MakeCamera(testing_support::SceneTestContext& context, float keepWidthBelowAspect) {
  auto& camera = context.Create("Camera").AddComponent<engine::Camera>();
  camera.fieldOfView = 64.0f;
  camera.keepWidthBelowAspect = keepWidthBelowAspect;
  return camera;
}

struct EdgeCase {
  const char* name;
  int width, height;
  float keep;
  bool keepsWidth;  // else it keeps the vertical field
};
void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << c.name;
}

class CameraEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// The edges of the view at kDepth: where a 9:16 screen's sides are, and the authored field's top.
TEST_P(CameraEdgeTest, TheKeptWidthOrTheAuthoredHeightReachesTheScreensEdges) {
  const EdgeCase& c = GetParam();
  testing_support::SceneTestContext context;
  const engine::Camera& camera = MakeCamera(context, c.keep);
  const float w = static_cast<float>(c.width);
  const float h = static_cast<float>(c.height);

  const Vec3 side = camera.WorldToScreenPoint({kDepth * kTanHalf * kKept, 0, kDepth}, c.width, c.height);
  const Vec3 top = camera.WorldToScreenPoint({0, kDepth * kTanHalf, kDepth}, c.width, c.height);
  if (c.keepsWidth) {
    EXPECT_NEAR(side.x, w, 0.5f) << c.name << ": the 9:16 width fills the screen";
    EXPECT_LT(top.y, h - 1.0f) << c.name << ": the view grew above the authored top";
  } else {
    EXPECT_NEAR(top.y, h, 0.5f) << c.name << ": the authored vertical field fills the screen";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraEdgeTest,
                         ::testing::Values(EdgeCase{"TallPhone", 900, 2100, kKept, true},
                                           EdgeCase{"IPhone", 1170, 2532, kKept, true},
                                           EdgeCase{"ThePhoneItKeeps", 1080, 1920, kKept, false},
                                           EdgeCase{"Tablet", 1536, 2048, kKept, false},
                                           EdgeCase{"Landscape", 1920, 1080, kKept, false},
                                           EdgeCase{"TallPhoneKeepingNothing", 900, 2100, 0.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Camera, ATallPhoneLosesTheSidesWhenItKeepsNoWidth) {
  testing_support::SceneTestContext context;
  const engine::Camera& camera = MakeCamera(context, 0.0f);
  const Vec3 side = camera.WorldToScreenPoint({kDepth * kTanHalf * kKept, 0, kDepth}, 900, 2100);
  EXPECT_GT(side.x, 900.0f + 100.0f);
}

TEST(Camera, NonsenseSettingsStillGiveAFieldOfView) {
  testing_support::SceneTestContext context;
  engine::Camera& camera = MakeCamera(context, 0.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const float keep : {nan, -1.0f, inf, 1e30f}) {
    camera.keepWidthBelowAspect = keep;
    for (const float aspect : {0.0f, 1e-30f, 0.5f, 2.0f}) {
      const float fov = camera.VerticalFieldOfView(aspect);
      EXPECT_TRUE(fov >= 1.0f && fov <= 179.0f) << "keep " << keep << ", aspect " << aspect << ": " << fov;
      const Mat4 projection = camera.ProjectionMatrix(aspect);
      for (const float m : projection.m) EXPECT_TRUE(std::isfinite(m)) << "keep " << keep << ", aspect " << aspect;
    }
  }
}

}  // namespace
