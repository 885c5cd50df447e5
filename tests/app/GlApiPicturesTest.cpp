// The game's pictures drawn on desktop GL 3.3 core and on OpenGL ES 3.0 agree: one renderer and
// one set of shaders serve both APIs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "InProcessRun.h"
#include "engine/graphics/Bitmap.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using app_test::RunProgram;
using app_test::RunResult;

// The tolerance: a pixel differs when one of its channels is more than kChannelSteps (of 255)
// apart, and at most kDifferingShare of the pixels may differ. Both APIs run the same shaders at
// the same precision, so only rounding inside the driver may tell them apart.
constexpr int kChannelSteps = 2;
constexpr double kDifferingShare = 0.001;

double DifferingShare(const engine::Bitmap& a, const engine::Bitmap& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const Rgba8 p = a.pixels[i];
    const Rgba8 q = b.pixels[i];
    const int channels[4][2] = {{p.r, q.r}, {p.g, q.g}, {p.b, q.b}, {p.a, q.a}};
    for (const auto& c : channels) {
      if (std::abs(c[0] - c[1]) > kChannelSteps) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / static_cast<double>(a.pixels.size());
}

struct Shot {
  std::unique_ptr<engine::Bitmap> picture;
  std::string gl;
};

Shot Take(const testing_support::TempDir& dir, const std::string& api, int frame) {
  const std::string file = (dir.path() / (api + std::to_string(frame) + ".png")).string();
  testing_support::TempDir data;
  const RunResult run =
      RunProgram({"--content", SNAKE_CONTENT_DIR, "--autoplay", "--data-dir", data.path().string(), "--screen",
                  "270x480", "--gl", api, "--screenshot", file, "--at", std::to_string(frame), "--stats"});
  EXPECT_EQ(run.status, 0) << run.errors;
  auto picture = engine::LoadPng(file);
  EXPECT_TRUE(picture) << (picture ? "" : picture.error().reason);
  Shot shot;
  if (picture) shot.picture = std::make_unique<engine::Bitmap>(std::move(**picture));
  shot.gl = run.stats.is_object() ? run.stats.value("gl", "") : "";
  return shot;
}

// The start screen, climbing with a body, a lit checkpoint, the portal and a later level.
class GlApiPicturesTest : public ::testing::TestWithParam<int> {};

TEST_P(GlApiPicturesTest, BothApisDrawTheSamePicture) {
  testing_support::TempDir dir;
  const Shot core = Take(dir, "core", GetParam());
  const Shot es = Take(dir, "es3", GetParam());
  ASSERT_TRUE(core.picture && es.picture);
  EXPECT_EQ(core.gl.rfind("OpenGL ES", 0), std::string::npos) << core.gl;
  EXPECT_EQ(es.gl.rfind("OpenGL ES 3", 0), 0u) << es.gl;
  ASSERT_EQ(core.picture->width, es.picture->width);
  ASSERT_EQ(core.picture->height, es.picture->height);
  EXPECT_LE(DifferingShare(*core.picture, *es.picture), kDifferingShare);
}

INSTANTIATE_TEST_SUITE_P(Frames, GlApiPicturesTest, ::testing::Values(5, 400, 1500, 3200, 7000),
                         [](const auto& param) { return "Frame" + std::to_string(param.param); });

}  // namespace

namespace {

// Mesa's override stands in for a driver without desktop GL 3.3.
TEST(GlApiChoice, WithoutACoreContextTheProgramSaysSoAndDrawsWithEs) {
  testing_support::TempDir dir;
  ::setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
  const std::string file = (dir.path() / "shot.png").string();
  const RunResult fallback = RunProgram({"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--screen",
                                         "90x160", "--screenshot", file, "--stats"});
  const RunResult coreOnly = RunProgram({"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--screen",
                                         "90x160", "--gl", "core", "--screenshot", file});
  ::unsetenv("MESA_GL_VERSION_OVERRIDE");

  EXPECT_EQ(fallback.status, 0) << fallback.errors;
  EXPECT_NE(fallback.errors.find("drawing with OpenGL ES 3.0"), std::string::npos) << fallback.errors;
  EXPECT_EQ(fallback.stats.value("gl", "").rfind("OpenGL ES 3", 0), 0u) << fallback.stats.dump();
  // Asked for by name, desktop GL is not swapped for another API.
  EXPECT_EQ(coreOnly.status, 1);
  EXPECT_NE(coreOnly.errors.find("OpenGL 3.3 core"), std::string::npos) << coreOnly.errors;
}

}  // namespace
