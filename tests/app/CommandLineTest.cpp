// Bad values of every kind are refused with one line before anything runs, and so are settings
// that would otherwise be taken quietly for something else (an empty path for the default).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "InProcessRun.h"
#include "app/CommandLine.h"
#include "engine/services/DataFolderLock.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
namespace fs = std::filesystem;

// Parses the arguments with a program name put in front, and gives the reason for the refusal, or
// an empty string when they are accepted. The name goes in before the pointers are taken, since
// inserting moves the strings and would leave argv pointing at the wrong characters.
std::string Refusal(std::vector<std::string> args) {
  args.insert(args.begin(), "snake-ascent");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  const auto options = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  return options ? "" : options.error().reason;
}

// `name` becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. `said` is compared with the whole reason, not searched for in it.
struct Refused {
  const char* name;
  std::vector<std::string> args;
  const char* said;
};

class RefusedArguments : public testing::TestWithParam<Refused> {};

TEST_P(RefusedArguments, AreRefusedWithTheirReason) {
  EXPECT_EQ(Refusal(GetParam().args), GetParam().said);
}

// The limit is 60 * 60 * 60 * 24 = 5184000 frames, so 5184001 is the first count refused.
// 1099511627776 is 2^40, whose low 32 bits are all zero: a parser that narrowed it before the
// range check would take it for frame 0. The cases with a line break expect it back as a backslash
// and an n, which keeps the message on one line.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedArguments,
    testing::Values(
        Refused{"AnEmptyDataFolder", {"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        Refused{"AnEmptyContentFolder", {"--content", ""}, "--content needs a value, not an empty one"},
        Refused{"AnEmptyRecording", {"--record", ""}, "--record needs a value, not an empty one"},
        Refused{"FramesBeyondADay",
                {"--frames", "5184001"},
                "--frames takes a frame count up to 5184000 (a day at 60 frames a second), not \"5184001\""},
        Refused{"AShotBeyondADay",
                {"--screenshot", "x.png", "--at", "1099511627776"},
                "--at takes a frame count up to 5184000 (a day at 60 frames a second), not \"1099511627776\""},
        Refused{"AnOptionWithAControlCharacter", {"--he\nlp"}, "unknown option \"--he\\nlp\" (see --help)"},
        Refused{"ThreeSafeAreaEdges",
                {"--safe-area", "1,2,3"},
                "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels from 0 to 8192, like 141,0,102,0, not \"1,2,3\""},
        Refused{
            "FiveSafeAreaEdges",
            {"--safe-area", "1,2,3,4,5"},
            "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels from 0 to 8192, like 141,0,102,0, not \"1,2,3,4,5\""},
        Refused{"ANegativeSafeAreaEdge",
                {"--safe-area", "1,-2,3,4"},
                "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels from 0 to 8192, like 141,0,102,0, not \"1,-2,3,4\""},
        Refused{
            "ASafeAreaEdgeBeyondTheLargestScreen",
            {"--safe-area", "8193,0,0,0"},
            "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels from 0 to 8192, like 141,0,102,0, not \"8193,0,0,0\""},
        Refused{"AnEmptySafeAreaEdge",
                {"--safe-area", "1,,3,4"},
                "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels from 0 to 8192, like 141,0,102,0, not \"1,,3,4\""},
        Refused{
            "ASafeAreaWithAControlCharacter",
            {"--safe-area", "1,2,3,4\n"},
            "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels from 0 to 8192, like 141,0,102,0, not \"1,2,3,4\\n\""}),
    [](const testing::TestParamInfo<Refused>& param) { return std::string(param.param.name); });

// The four edges all differ, so a swap of any two of them would show in the comparison.
TEST(CommandLine, TheSafeAreaIsReadTopRightBottomLeft) {
  std::vector<std::string> args = {"snake-ascent", "--safe-area", "141,7,102,0"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  const auto options = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  ASSERT_TRUE(options) << options.error().reason;
  EXPECT_EQ(options->safeArea, (engine::Insets{141, 7, 102, 0}));
}

// The other side of the limit that 5184001 breaks above: exactly 5184000 passes, for both options
// that take a frame count.
TEST(CommandLine, TheLongestRunIsAccepted) {
  EXPECT_EQ(Refusal({"--frames", "5184000"}), "");
  EXPECT_EQ(Refusal({"--screenshot", "x.png", "--at", "5184000"}), "");
}

// `make` gets the test's temporary folder and returns the path to pass as --content. It is a plain
// function pointer, so the lambdas given for it cannot capture anything.
struct BadContent {
  const char* name;
  fs::path (*make)(const fs::path& dir);
  const char* said;
};

class ContentThatIsNoFolder : public testing::TestWithParam<BadContent> {};

// The expected text is the whole of stderr, so a second message, or a different spelling of the
// path, fails the test too.
TEST_P(ContentThatIsNoFolder, IsRefusedBeforePlay) {
  testing_support::TempDir dir;
  const fs::path content = GetParam().make(dir.path());
  const app_test::RunResult run = app_test::RunProgram(
      {"--headless", "--frames", "1", "--content", content.string(), "--data-dir", dir.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "snake-ascent: --content " + content.string() + ": " + GetParam().said + "\n");
}

// The first path exists but is a file; the second lies in a fresh temporary folder where nothing
// creates it. The two must be told apart in the message.
INSTANTIATE_TEST_SUITE_P(
    Paths, ContentThatIsNoFolder,
    testing::Values(BadContent{"AFile", [](const fs::path&) { return fs::path("/etc/passwd"); }, "not a folder"},
                    BadContent{"AMissingPath", [](const fs::path& d) { return d / "missing"; }, "no such folder"}),
    [](const testing::TestParamInfo<BadContent>& param) { return std::string(param.param.name); });

// Where the data goes when no folder is given: a relative XDG_DATA_HOME is not a place (the XDG
// rules say to ignore it), so the home folder's default is used.
TEST(DataFolder, ARelativeXdgDataHomeIsIgnored) {
  testing_support::TempDir dir;
  const fs::path home = dir.path() / "home";
  const fs::path before = fs::current_path();
  // The program runs in this process and resolves relative paths from here, so a wrongly honoured
  // XDG_DATA_HOME would create "relative" inside the temporary folder, where the check below looks
  // for it.
  fs::current_path(dir.path());
  const char* oldHome = std::getenv("HOME");
  // The value is copied because setenv may invalidate what getenv returned. After that the old
  // pointer only tells whether the variable was set at all.
  const std::string savedHome = oldHome ? oldHome : "";
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", "relative", 1);
  const app_test::RunResult run = app_test::RunProgram({"--headless", "--frames", "1"});
  // The folder and both variables belong to the whole test process, so they are put back before
  // any check and before the temporary folder is removed.
  fs::current_path(before);
  // A variable that was not set is removed again rather than left empty, which is a different
  // state.
  oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
  oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(fs::exists(dir.path() / "relative"));
  // The lock file shows which data folder the run chose, even though one frame of play may leave
  // nothing else to look for.
  EXPECT_TRUE(fs::exists(home / ".local/share/snake-ascent/lock"));
}

TEST(DataFolder, ARunOnAFolderInUseSaysSoAndSavesNothing) {
  testing_support::TempDir dir;
  engine::DataFolderLock otherRun;
  // `otherRun` holds the folder until the end of the test, so the run below meets a lock that is
  // already taken.
  ASSERT_EQ(otherRun.Acquire(dir.path()), engine::DataFolderLock::Outcome::kHeld);
  const app_test::RunResult run =
      app_test::RunProgram({"--headless", "--autoplay", "--levels", "1", "--stats", "--data-dir", dir.path().string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.stats["levels_completed"], 1) << "it plays";
  // Asserted rather than expected, because the next check reads the first problem.
  ASSERT_EQ(run.stats["problems"].size(), 1u) << run.stats.dump();
  // The text searched for stops just before the process number, which differs from run to run.
  EXPECT_NE(run.stats["problems"][0].get<std::string>().find("is in use by another run of the game (process "),
            std::string::npos);
  EXPECT_NE(run.errors.find("plays on without saving progress or analytics"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(dir.path() / "progress.json"));
  EXPECT_FALSE(fs::exists(dir.path() / "analytics.jsonl"));
}

}  // namespace
