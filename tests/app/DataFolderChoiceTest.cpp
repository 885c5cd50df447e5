// Where the program saves, and what it says when it cannot: saves go only into a data folder of
// the player's own, never into whatever folder the game was started from, and a folder or a
// store it cannot use is said once, on stderr and in --stats, with the level read back from the
// disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramProcess.h"
#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using testing_support::ReadWholeFile;
namespace fs = std::filesystem;
using app_test::ProgramOptions;
using app_test::ProgramResult;
using app_test::RunProgramProcess;
using testing_support::TempDir;

// Lists files and folders at any depth, relative to `folder`, so even an empty folder left behind
// counts. Sorted because the order of directory iteration is unspecified.
std::vector<std::string> Everything(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder));
  std::sort(names.begin(), names.end());
  return names;
}

// One level of the built-in player, with --stats.
ProgramResult PlayOneLevel(std::vector<std::string> args, const ProgramOptions& options = {}) {
  std::vector<std::string> all = {"--headless", "--autoplay", "--levels", "1", "--stats"};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgramProcess(all, options);
}

// With exceptions turned off, output that is not JSON gives a discarded value instead of throwing
// out of the test.
nlohmann::json Stats(const ProgramResult& run) {
  return nlohmann::json::parse(run.out, nullptr, false);
}

// Takes the first such event in the order of the list, which is the level play began from. The
// level is text in an event, while "stored_level" is a number.
std::string FirstLevelStarted(const nlohmann::json& stats) {
  for (const auto& e : stats["analytics"]) {
    if (e["event"] == "level_started") return e["level"];
  }
  return "";
}

TEST(DataFolderChoice, WithoutAnAbsoluteHomeNothingIsSavedAndTheRunSaysSo) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    const char* why;
  };
  // An empty HOME is reported just as an unset one is. In the last case both variables are
  // relative, and the reason names HOME: the relative XDG_DATA_HOME is passed over and the search
  // ends at HOME.
  const Case cases[] = {
      {"HOME unset", {"HOME", "XDG_DATA_HOME"}, "HOME is not set"},
      {"HOME empty", {"HOME=", "XDG_DATA_HOME"}, "HOME is not set"},
      {"HOME relative", {"HOME=rel", "XDG_DATA_HOME"}, "HOME is not an absolute path"},
      {"both relative", {"HOME=.", "XDG_DATA_HOME=share"}, "HOME is not an absolute path"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that files left by one case cannot fail the next.
    TempDir cwd;
    ProgramOptions options;
    options.env = c.env;
    options.workingFolder = cwd.path();
    const ProgramResult run = PlayOneLevel({}, options);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.errors;
    const nlohmann::json stats = Stats(run);
    ASSERT_EQ(stats["problems"].size(), 1u) << c.name << ": " << stats["problems"];
    const std::string problem = stats["problems"][0];
    // Equality with the whole of stderr is what proves that the problem is told only once and in
    // the same words as in --stats.
    EXPECT_EQ(run.errors, "store: " + problem + "\n") << c.name;
    EXPECT_NE(problem.find(c.why), std::string::npos) << c.name << ": " << problem;
    EXPECT_NE(problem.find("without saving"), std::string::npos) << problem;
    EXPECT_TRUE(stats["stored_level"].is_null()) << c.name;
    EXPECT_EQ(stats["levels_completed"], 1) << c.name << ": play goes on";
    // A relative HOME such as "rel" would have been resolved from this folder, so anything saved
    // under it would be listed here.
    EXPECT_EQ(Everything(cwd.path()), std::vector<std::string>{}) << c.name << ": saved into the current folder";
  }
}

// The counterpart of the cases above: XDG_DATA_HOME is relative again, but HOME is absolute, so
// the save lands below HOME and the working folder stays empty.
TEST(DataFolderChoice, AnAbsoluteHomeIsWhereItSaves) {
  TempDir home;
  TempDir cwd;
  ProgramOptions options;
  options.env = {"HOME=" + home.path().string(), "XDG_DATA_HOME=relative/share"};
  options.workingFolder = cwd.path();
  const ProgramResult run = PlayOneLevel({}, options);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // Level 1 was completed, so the level stored is the next one, 2. The file is then parsed as
  // well, to check the claim in --stats against the disk.
  EXPECT_EQ(Stats(run)["stored_level"], 2);
  const nlohmann::json saved =
      nlohmann::json::parse(ReadWholeFile(home.path() / ".local/share/snake-ascent/progress.json"), nullptr, false);
  EXPECT_EQ(saved["level"], 2) << saved;
  EXPECT_EQ(Everything(cwd.path()), std::vector<std::string>{});
}

// A data folder that is a file: play goes on, nothing is stored (and --stats does not claim it
// was), and the problem is said once.
TEST(DataFolderChoice, AFolderThatIsAFileIsSaidOnceAndNothingClaimedStored) {
  TempDir dir;
  const fs::path file = dir.path() / "file";
  // The unnamed stream closes at the end of the statement, so the text is on the disk before the
  // run starts.
  std::ofstream(file) << "not a folder";
  const ProgramResult run = PlayOneLevel({"--data-dir", file.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json stats = Stats(run);
  EXPECT_EQ(stats["levels_completed"], 1);
  EXPECT_TRUE(stats["stored_level"].is_null()) << stats["stored_level"];
  ASSERT_EQ(stats["problems"].size(), 1u) << stats["problems"];
  EXPECT_EQ(run.errors, "store: " + stats["problems"][0].get<std::string>() + "\n");
  // The file standing where the folder should be keeps its content.
  EXPECT_EQ(ReadWholeFile(file), "not a folder");
}

// What a stored file holds, and where play starts from it.
TEST(DataFolderChoice, TheStoredLevelIsPlayedOrSetAsideAndPlayStartsFromLevelOne) {
  // `setAside` tells whether the stored file must end up as progress.json.corrupt, and a null
  // `said` means that no problem may be reported.
  struct Case {
    const char* name;
    std::string text;
    const char* firstLevel;
    bool setAside;
    const char* said;
  };
  // The cases sit on the edges of the accepted range, 1 to 2147483647: 0 and 2147483648 are the
  // nearest values outside it. A bad "muted" beside a good level costs a message but neither the
  // level nor the file.
  const Case cases[] = {
      {"a level", "{\"level\":3}", "3", false, nullptr},
      {"the first level", "{\"level\":1}", "1", false, nullptr},
      {"a key of the wrong type", "{\"level\":3,\"muted\":true}", "3", false, "\"muted\" is not an integer"},
      {"level -1", "{\"level\":-1}", "1", true, "\"level\" -1 is outside 1.."},
      {"level 0", "{\"level\":0}", "1", true, "\"level\" 0 is outside 1.."},
      {"the lowest int", "{\"level\":-2147483648}", "1", true, "\"level\" -2147483648 is outside 1.."},
      {"beyond an int", "{\"level\":2147483648}", "1", true, "\"level\" is out of range"},
      {"the highest level", "{\"level\":2147483647}", "2147483647", false, nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::ofstream(dir.path() / "progress.json") << c.text;
    const ProgramResult run = PlayOneLevel({"--data-dir", dir.path().string()});
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.errors;
    const nlohmann::json stats = Stats(run);
    EXPECT_EQ(FirstLevelStarted(stats), c.firstLevel) << c.name;
    EXPECT_EQ(stats["authoring_faults"], 0) << c.name << ": " << run.errors;
    // Checked in both directions: a good file must not be set aside either.
    EXPECT_EQ(fs::exists(dir.path() / "progress.json.corrupt"), c.setAside) << c.name;
    if (c.setAside) {
      EXPECT_EQ(ReadWholeFile(dir.path() / "progress.json.corrupt"), c.text) << c.name;
    }
    const int first = std::stoi(c.firstLevel);
    // One level is played, so a start at 3 stores 4, and a start at 1 after a file was set aside
    // stores 2. The highest int has no next level and stays as it is; the condition also keeps
    // this sum from overflowing.
    EXPECT_EQ(stats["stored_level"], first < INT_MAX ? first + 1 : first) << c.name;
    if (c.said) {
      ASSERT_EQ(stats["problems"].size(), 1u) << c.name << ": " << stats["problems"];
      const std::string problem = stats["problems"][0];
      EXPECT_NE(problem.find(c.said), std::string::npos) << c.name << ": " << problem;
      EXPECT_EQ(run.errors, "store: " + problem + "\n") << c.name;
    } else {
      EXPECT_EQ(stats["problems"], nlohmann::json::array()) << c.name;
    }
  }
}

// A lock file with a second name outside the folder is never truncated or written; the run says
// that the second-run guard is off, and still saves.
TEST(DataFolderChoice, ALockFileLinkedFromOutsideIsLeftAloneAndSaid) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  std::ofstream(dir.path() / "outside") << "precious";
  // Both names now lead to the same bytes, so truncating or writing data/lock would destroy
  // "precious" under the other name. The two lie in one temporary folder because a hard link
  // cannot cross file systems.
  fs::create_hard_link(dir.path() / "outside", data / "lock");
  const ProgramResult run = PlayOneLevel({"--data-dir", data.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json stats = Stats(run);
  EXPECT_EQ(ReadWholeFile(dir.path() / "outside"), "precious");
  ASSERT_EQ(stats["problems"].size(), 1u) << stats["problems"];
  const std::string problem = stats["problems"][0];
  EXPECT_NE(problem.find("a hard link"), std::string::npos) << problem;
  EXPECT_EQ(run.errors, "store: " + problem + "\n");
  // Unlike a folder that cannot be used, this problem does not stop the saving: level 1 is
  // completed and 2 is stored.
  EXPECT_EQ(stats["stored_level"], 2);
}

}  // namespace
