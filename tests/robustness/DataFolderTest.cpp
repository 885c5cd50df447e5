// The data folder at its worst: missing, read-only, full, holding a corrupt store or an analytics
// file that cannot be written. The game plays on, keeps what was saved, and says what went wrong.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "LevelPlay.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace snake::robustness {
namespace {
namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr int kLevels = 2;
const char* const kProgress = "progress.json";

TEST(DataFolder, AMissingFolderIsMadeAndEveryLevelIsSaved) {
  TempDir dir;
  const fs::path data = dir.path() / "not" / "there" / "yet";
  const PlayReport report = PlayLevels(data, kLevels);
  EXPECT_EQ(report.levelsCompleted, kLevels);
  EXPECT_EQ(LevelOnDisk(data), 1 + kLevels);
  EXPECT_EQ(AnalyticsLinesOnDisk(data), report.eventsInMemory);
  EXPECT_EQ(report.storeProblem, "");
  EXPECT_EQ(report.analyticsProblem, "");
}

TEST(DataFolder, ACorruptStoreIsSetAsideAndPlayStartsFromLevelOne) {
  TempDir dir;
  const std::string garbage = "{\"level\": 7, \"oops";
  WriteFile(dir.path() / kProgress, garbage);
  const PlayReport report = PlayLevels(dir.path(), kLevels);
  EXPECT_EQ(report.firstLevelStarted, "1");
  EXPECT_EQ(report.levelsCompleted, kLevels);
  EXPECT_EQ(LevelOnDisk(dir.path()), 1 + kLevels) << "the new progress is saved in a fresh file";
  EXPECT_EQ(ReadWholeFile(dir.path() / "progress.json.corrupt"), garbage) << "the broken file is kept as it was";
  EXPECT_NE(report.storeProblem.find("moved aside"), std::string::npos) << report.storeProblem;
}

TEST(DataFolder, AReadOnlyFolderKeepsTheSavedLevelAndPlaysOn) {
  TempDir dir;
  WriteFile(dir.path() / kProgress, "{\"level\": 3}\n");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const ChildResult child = RunInChild([&] { return PlayLevels(dir.path(), kLevels).ToJson().dump(); }, true);
  fs::permissions(dir.path(), fs::perms::owner_all);
  if (child.exitCode == 3) GTEST_SKIP() << child.output;
  ASSERT_EQ(child.exitCode, 0) << child.output;
  const PlayReport report = PlayReport::FromJson(child.output);
  EXPECT_EQ(report.firstLevelStarted, "3") << "the saved level is read";
  EXPECT_EQ(report.levelsCompleted, kLevels);
  EXPECT_EQ(report.storedLevel, 3 + kLevels) << "progress is kept for this run";
  EXPECT_EQ(LevelOnDisk(dir.path()), 3) << "what was saved is untouched";
  EXPECT_EQ(report.savedLevel, 3) << "what is on disk, not in memory";
  // Said once, for the folder, not again by each file that cannot be saved in it.
  EXPECT_NE(report.folderProblem.find("cannot save in the data folder"), std::string::npos) << report.folderProblem;
  EXPECT_EQ(report.storeProblem, "");
  EXPECT_EQ(report.analyticsProblem, "");
  EXPECT_EQ(report.eventsInMemory, 2 * kLevels);
}

// Ways a disk runs out: a tiny memory file system of the folder's own (where the child may mount
// one), and a file size limit, which fails writes the same way. Each leaves the saved file as it
// was and returns false when it cannot be set up here.
bool FillAFileSystem(const fs::path& data) {
  const std::string saved = ReadWholeFile(data / kProgress);
  if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=16k") != 0) {
    return false;
  }
  WriteFile(data / kProgress, saved);
  WriteFile(data / "filler", std::string(64 * 1024, 'x'));  // cut short where the disk ends
  return true;
}

bool LimitTheFileSize(const fs::path&) {
  const rlimit limit{4, 4};
  ::signal(SIGXFSZ, SIG_IGN);
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

struct FullDisk {
  const char* name;
  bool (*fill)(const fs::path& data);
};

class AFullDisk : public testing::TestWithParam<FullDisk> {};

TEST_P(AFullDisk, KeepsTheSavedLevelAndPlaysOn) {
  TempDir dir;
  WriteFile(dir.path() / kProgress, "{\"level\": 3}\n");
  const ChildResult child = RunInChild([&] {
    if (!GetParam().fill(dir.path())) return std::string("unavailable");
    nlohmann::json out = PlayLevels(dir.path(), kLevels).ToJson();
    out["levelOnDisk"] = LevelOnDisk(dir.path());  // inside the child: its mount is its own
    out["analyticsWhole"] = AnalyticsLinesWhole(dir.path());
    return out.dump();
  });
  if (child.output == "unavailable") GTEST_SKIP() << "cannot make " << GetParam().name << " here";
  ASSERT_EQ(child.exitCode, 0) << child.output;
  const PlayReport report = PlayReport::FromJson(child.output);
  EXPECT_EQ(report.firstLevelStarted, "3");
  EXPECT_EQ(report.levelsCompleted, kLevels);
  EXPECT_EQ(report.storedLevel, 3 + kLevels);
  EXPECT_EQ(nlohmann::json::parse(child.output)["levelOnDisk"], 3) << "what was saved is untouched";
  EXPECT_EQ(nlohmann::json::parse(child.output)["analyticsWhole"], true) << "a line cut short by the disk stays";
  EXPECT_EQ(report.savedLevel, 3) << "what is on disk, not in memory";
  // A disk without room for the lock file's sixteen bytes is said once, for the folder.
  EXPECT_NE(report.folderProblem.find("cannot save in the data folder"), std::string::npos) << report.folderProblem;
  EXPECT_EQ(report.storeProblem, "");
  EXPECT_EQ(report.analyticsProblem, "");
}

INSTANTIATE_TEST_SUITE_P(Ways, AFullDisk,
                         testing::Values(FullDisk{"AFullFileSystem", FillAFileSystem},
                                         FullDisk{"AFileSizeLimit", LimitTheFileSize}),
                         [](const testing::TestParamInfo<FullDisk>& param) { return std::string(param.param.name); });

struct BadAnalytics {
  const char* name;
  void (*make)(const fs::path& file);
};

class UnwritableAnalytics : public testing::TestWithParam<BadAnalytics> {};

TEST_P(UnwritableAnalytics, NeverTouchesPlayOrProgressAndIsReported) {
  TempDir dir;
  GetParam().make(dir.path() / "analytics.jsonl");
  const PlayReport report = PlayLevels(dir.path(), kLevels);
  EXPECT_EQ(report.levelsCompleted, kLevels);
  EXPECT_EQ(LevelOnDisk(dir.path()), 1 + kLevels);
  EXPECT_EQ(report.storeProblem, "");
  EXPECT_NE(report.analyticsProblem.find("analytics.jsonl"), std::string::npos) << report.analyticsProblem;
  EXPECT_EQ(report.eventsInMemory, 2 * kLevels) << "events are kept in memory";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnwritableAnalytics,
    testing::Values(BadAnalytics{"AFolderInItsPlace", [](const fs::path& f) { fs::create_directory(f); }},
                    BadAnalytics{"ALinkToAFullDevice", [](const fs::path& f) { fs::create_symlink("/dev/full", f); }}),
    [](const testing::TestParamInfo<BadAnalytics>& param) { return std::string(param.param.name); });

struct InTheStoresPlace {
  const char* name;
  void (*make)(const fs::path& file, const fs::path& elsewhere);
};

class SomethingInTheStoresPlace : public testing::TestWithParam<InTheStoresPlace> {};

// Each is set aside as it is (a link, not what it points at), play starts from level 1 and saves
// into a fresh file. A pipe must not stop the start: the child gives up after a few seconds.
TEST_P(SomethingInTheStoresPlace, IsSetAsideUntouchedAndPlayStartsFromLevelOne) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  const fs::path elsewhere = dir.path() / "elsewhere.json";
  WriteFile(elsewhere, "{\"level\": 9}\n");
  GetParam().make(data / kProgress, elsewhere);
  const ChildResult child = RunInChild([&] {
    ::alarm(20);
    return PlayLevels(data, kLevels).ToJson().dump();
  });
  ASSERT_EQ(child.exitCode, 0) << "the start hung or failed: " << child.output;
  const PlayReport report = PlayReport::FromJson(child.output);
  EXPECT_EQ(report.firstLevelStarted, "1");
  EXPECT_EQ(LevelOnDisk(data), 1 + kLevels);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / kProgress)));
  EXPECT_TRUE(fs::exists(fs::symlink_status(data / "progress.json.corrupt")));
  EXPECT_EQ(ReadWholeFile(elsewhere), "{\"level\": 9}\n") << "what a link pointed at is never written";
  EXPECT_NE(report.storeProblem.find("not a regular file"), std::string::npos) << report.storeProblem;
}

INSTANTIATE_TEST_SUITE_P(
    Things, SomethingInTheStoresPlace,
    testing::Values(
        InTheStoresPlace{"APipe", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        InTheStoresPlace{"ALinkToAFile", [](const fs::path& f, const fs::path& e) { fs::create_symlink(e, f); }},
        InTheStoresPlace{"ALinkToADevice",
                         [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); }}),
    [](const testing::TestParamInfo<InTheStoresPlace>& param) { return std::string(param.param.name); });

TEST(DataFolder, LinksPlantedWhereTheGameWritesAreReplacedNeverWrittenThrough) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  WriteFile(dir.path() / "victim", "precious");
  WriteFile(dir.path() / "victim2", "precious too");
  WriteFile(dir.path() / "victim3", "precious as well");
  fs::create_symlink(dir.path() / "victim", data / "progress.json.tmp");
  fs::create_symlink(dir.path() / "victim2", data / "analytics.jsonl");
  fs::create_symlink(dir.path() / "victim3", data / "lock");
  const PlayReport report = PlayLevels(data, kLevels);
  EXPECT_EQ(report.levelsCompleted, kLevels);
  EXPECT_EQ(ReadWholeFile(dir.path() / "victim"), "precious");
  EXPECT_EQ(ReadWholeFile(dir.path() / "victim2"), "precious too");
  EXPECT_EQ(ReadWholeFile(dir.path() / "victim3"), "precious as well") << "the lock takes no link";
  EXPECT_EQ(LevelOnDisk(data), 1 + kLevels);
  EXPECT_NE(report.analyticsProblem.find("never written through"), std::string::npos) << report.analyticsProblem;
  EXPECT_EQ(report.eventsInMemory, 2 * kLevels);
}

// A second run starts while the first still plays: it reads the saved level, plays, and writes
// nothing, so the first run's progress never goes backwards. Without the lock it would: the
// second starts from an early level and saves it over the first run's later one. The first run
// holds the folder until the second is set up: a loaded machine could otherwise let it finish
// first, and the second would find the folder free.
TEST(DataFolder, ASecondRunOnTheFolderPlaysWithoutSavingAndProgressNeverGoesBack) {
  TempDir dir;
  TempDir marks;
  const fs::path secondSetUp = marks.path() / "second set up";
  constexpr int kFirstLevels = 5;
  auto waitFor = [](const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  };
  // The test itself watches the file between forks, without a thread: see Child.
  int decreases = 0;  // times the level on disk went down
  int last = 0;
  auto look = [&] {
    const int level = LevelOnDisk(dir.path());
    if (level < 0) return;
    if (level < last) ++decreases;
    last = level;
  };
  Child first([&] {
    return PlayLevels(dir.path(), kFirstLevels, [&] { waitFor([&] { return fs::exists(secondSetUp); }); })
        .ToJson()
        .dump();
  });
  // The lock file holds the first run's id once it has the folder.
  while (first.running() && ReadWholeFile(dir.path() / "lock").empty()) look();
  // Set up (and its stored level read) while the first run is early; played once it is late.
  Child second([&] {
    return PlayLevels(dir.path(), 2,
                      [&] {
                        WriteFile(secondSetUp, "");
                        waitFor([&] { return LevelOnDisk(dir.path()) >= kFirstLevels; });
                      })
        .ToJson()
        .dump();
  });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while ((first.running() || second.running()) && std::chrono::steady_clock::now() < giveUp) look();
  look();
  if (first.running() || second.running()) FAIL() << "a run did not end within two minutes";  // both are killed
  const ChildResult firstResult = first.Wait();
  const ChildResult secondResult = second.Wait();
  ASSERT_EQ(firstResult.exitCode, 0) << firstResult.output;
  ASSERT_EQ(secondResult.exitCode, 0) << secondResult.output;
  EXPECT_EQ(decreases, 0) << "the stored level went backwards";
  EXPECT_EQ(LevelOnDisk(dir.path()), 1 + kFirstLevels);
  const PlayReport secondReport = PlayReport::FromJson(secondResult.output);
  EXPECT_EQ(secondReport.levelsCompleted, 2) << "the second run plays";
  EXPECT_NE(secondReport.folderProblem.find("in use by another run"), std::string::npos) << secondReport.folderProblem;
  EXPECT_EQ(PlayReport::FromJson(firstResult.output).folderProblem, "");
  EXPECT_TRUE(AnalyticsLinesWhole(dir.path()));
  EXPECT_EQ(AnalyticsLinesOnDisk(dir.path()), 2 * kFirstLevels) << "only the first run's events";
}

}  // namespace
}  // namespace snake::robustness
