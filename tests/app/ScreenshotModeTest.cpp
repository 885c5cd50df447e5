#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "InProcessRun.h"
#include "engine/graphics/Bitmap.h"
#include "support/SceneTestContext.h"

namespace {

using app_test::RunProgram;
using app_test::RunResult;

struct ShotCase {
  const char* name;
  std::vector<std::string> extra;
  unsigned long long expectedFrames;
};

class ScreenshotModeTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(ScreenshotModeTest, WritesThePictureAtTheScreenSizeAndEndsAfterIt) {
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "shot.png").string();
  std::vector<std::string> args = {"--content",    SNAKE_CONTENT_DIR,
                                   "--scene",      SNAKE_CONTENT_DIR "/scenes/showcase.json",
                                   "--data-dir",   dir.path().string(),
                                   "--screen",     "90x160",
                                   "--screenshot", file,
                                   "--stats"};
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());

  const RunResult run = RunProgram(args);

  ASSERT_EQ(run.status, 0);
  std::string error;
  const auto shot = engine::LoadPng(file, error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width, 90);
  EXPECT_EQ(shot->height, 160);
  // The showcase's sky is light at the top; an empty or black picture would not be.
  const Rgba8 top = shot->At(45, 159);
  EXPECT_GT(top.b, 150);
  EXPECT_EQ(top.a, 255);
  EXPECT_EQ(run.stats.value("frames", 0ull), GetParam().expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenshotModeTest,
                         ::testing::Values(ShotCase{"AtFrameThree", {"--at", "3"}, 3},
                                           ShotCase{"FramesAskForMore", {"--at", "3", "--frames", "10"}, 10},
                                           ShotCase{"FramesFewerThanTheShot", {"--at", "6", "--frames", "2"}, 6},
                                           ShotCase{"BeforeAnyFrame", {"--at", "0"}, 0},
                                           ShotCase{"DefaultFrame", {}, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ScreenshotModeTest, UnwritableFileFailsWithAReason) {
  testing_support::TempDir dir;
  const RunResult run = RunProgram(
      {"--content", SNAKE_CONTENT_DIR, "--scene", SNAKE_CONTENT_DIR "/scenes/showcase.json", "--data-dir",
       dir.path().string(), "--screen", "30x40", "--screenshot", (dir.path() / "missing" / "shot.png").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("screenshot"), std::string::npos) << run.errors;
}

}  // namespace
