// The screen the game takes is bounded: 8192 pixels a side and 40 megapixels, from the command
// line and from a recording alike, so no size can make the GL driver allocate without end.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "InProcessRun.h"
#include "app/CommandLine.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {

struct ScreenCase {
  const char* screen;
  bool allowed;
};

TEST(ScreenLimit, TheCommandLineTakesScreensUpToTheCeiling) {
  // Both limits are tried at their edge. 8192x4882 is 39,993,344 pixels and passes; one row more
  // makes 40,001,536 and fails on the area alone. 7000x7000 also has sides within 8192 but 49
  // million pixels. 8193x100 is small in area and fails on its side.
  const ScreenCase cases[] = {
      {"1x1", true},          {"1080x1920", true}, {"8192x4882", true}, {"4882x8192", true},
      {"8192x4883", false},   {"8193x100", false}, {"100x8193", false}, {"7000x7000", false},
      {"16384x16384", false}, {"0x100", false},    {"100x", false},
  };
  for (const ScreenCase& c : cases) {
    std::string arg0 = "snake-ascent";
    std::string flag = "--screen";
    std::string value = c.screen;
    // The parser takes writable char pointers, so the words are kept in strings that outlive the
    // call.
    char* argv[] = {arg0.data(), flag.data(), value.data()};
    const auto options = app::ParseCommandLine(3, argv);
    EXPECT_EQ(options.ok(), c.allowed) << c.screen << ": " << (options ? "" : options.error().reason);
    if (!c.allowed && !options) {
      EXPECT_NE(options.error().reason.find("8192 a side and 40 megapixels"), std::string::npos)
          << options.error().reason;
    }
  }
}

// The size comes from the file and not from a flag, so the error must also name the place in the
// recording, /screen. The status is 2, where a failed output gives 1.
TEST(ScreenLimit, ARecordingAskingForAHugeScreenIsRefusedBeforePlay) {
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "huge.json").string();
  std::ofstream(file) << R"({"screen": [16384, 16384], "events": []})";
  const app_test::RunResult run =
      app_test::RunProgram({"--headless", "--replay", file, "--data-dir", dir.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("/screen"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("8192 a side"), std::string::npos) << run.errors;
}

}  // namespace
