/*
 * Checks the screenshot mode from its options to the files it leaves. Most tests run the showcase
 * scene through RunProgram with a fresh temporary folder for data and pictures, then look at the
 * status, the PNG and the frame count in the stats. One test stops at the command line parser,
 * since the options it gives are refused before any run. Screens are kept small, such as 90x160.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "InProcessRun.h"
#include "app/CommandLine.h"
#include "engine/graphics/Bitmap.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {

using app_test::RunProgram;
using app_test::RunResult;

struct ShotCase {
  const char* name;
  std::vector<std::string> extra;
  // Frames the whole run plays, which may be more than the frame of the picture.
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
  // The case's flags come after the common ones; a case with none tests the defaults.
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());

  const RunResult run = RunProgram(args);

  ASSERT_EQ(run.status, 0);
  const auto loaded = engine::LoadPng(file);
  ASSERT_TRUE(loaded) << loaded.error().reason;
  const std::shared_ptr<engine::Bitmap>& shot = *loaded;
  EXPECT_EQ(shot->width, 90);
  EXPECT_EQ(shot->height, 160);
  // The showcase's sky is light at the top; an empty or black picture would not be.
  const Rgba8 top = shot->At(45, 159);
  // The sample is the middle column of the topmost row: rows count from the bottom, so in a
  // picture 160 high the top is 159.
  EXPECT_GT(top.b, 150);
  EXPECT_EQ(top.a, 255);
  EXPECT_EQ(run.stats.value("frames", 0ull), GetParam().expectedFrames);
}

// The run lasts for the larger of --at and --frames: 3 and 10 give 10, while 6 and 2 give 6, as
// the run must reach the frame of the picture. With neither flag the picture is taken after 1
// frame, and --at 0 takes it before any is played.
INSTANTIATE_TEST_SUITE_P(Frames, ScreenshotModeTest,
                         ::testing::Values(ShotCase{"AtFrameThree", {"--at", "3"}, 3},
                                           ShotCase{"FramesAskForMore", {"--at", "3", "--frames", "10"}, 10},
                                           ShotCase{"FramesFewerThanTheShot", {"--at", "6", "--frames", "2"}, 6},
                                           ShotCase{"BeforeAnyFrame", {"--at", "0"}, 0},
                                           ShotCase{"DefaultFrame", {}, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

// The first picture is at --at and the next ones every 3 frames after it: 2, 5, 8. The next would
// be 11, past the 9 frames of the run. The frame goes before the extension, padded to six digits.
TEST(ScreenshotModeTest, EveryKFramesWritesASeriesNamedByFrame) {
  testing_support::TempDir dir;
  const RunResult run =
      RunProgram({"--content", SNAKE_CONTENT_DIR, "--scene", SNAKE_CONTENT_DIR "/scenes/showcase.json", "--data-dir",
                  dir.path().string(), "--screen", "30x40", "--screenshot", (dir.path() / "clip.png").string(), "--at",
                  "2", "--every", "3", "--frames", "9"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // The data folder is the same folder, so other files may lie beside the pictures.
    if (entry.path().extension() == ".png") written.push_back(entry.path().filename().string());
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"clip-000002.png", "clip-000005.png", "clip-000008.png"}));
}

TEST(ScreenshotModeTest, EveryNeedsAScreenshotAndAnEndToTheSeries) {
  // The first case lacks --frames, the second --screenshot; both get the same message.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--screenshot", "clip.png", "--every", "3"},
                                               std::vector<std::string>{"--frames", "9", "--every", "3"}}) {
    std::vector<std::string> words = {"snake-ascent"};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, which must not change from here on.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    const auto options = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_FALSE(options);
    EXPECT_EQ(options.error().reason, "--every goes with --screenshot FILE and --frames N");
  }
}

// The folder named missing is never made by the test, so the picture has nowhere to go.
TEST(ScreenshotModeTest, UnwritableFileFailsWithAReason) {
  testing_support::TempDir dir;
  const RunResult run = RunProgram(
      {"--content", SNAKE_CONTENT_DIR, "--scene", SNAKE_CONTENT_DIR "/scenes/showcase.json", "--data-dir",
       dir.path().string(), "--screen", "30x40", "--screenshot", (dir.path() / "missing" / "shot.png").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("screenshot"), std::string::npos) << run.errors;
}

}  // namespace
