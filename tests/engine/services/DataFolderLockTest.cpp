#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "SceneTestContext.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/Services.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
using engine::DataFolderLock;
using testing_support::ReadWholeFile;
using testing_support::TempDir;
namespace fs = std::filesystem;

// Whatever is planted at the lock file's name is left exactly as it was (never truncated, never
// written through), and the run says that nothing guards the folder now.
TEST(DataFolderLock, SomethingPlantedAtItsNameIsLeftAloneAndSaidToLeaveTheFolderUnguarded) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& lock, const fs::path& outside)> plant;
    const char* kind;
  };
  const Case cases[] = {
      {"a hard link to a file outside", [](const fs::path& l, const fs::path& o) { fs::create_hard_link(o, l); },
       "a hard link"},
      {"a link to a file outside", [](const fs::path& l, const fs::path& o) { fs::create_symlink(o, l); }, "a link"},
      {"a link to nothing", [](const fs::path& l, const fs::path& o) { fs::create_symlink(o.string() + ".not", l); },
       "a link"},
      {"a named pipe", [](const fs::path& l, const fs::path&) { ASSERT_EQ(::mkfifo(l.c_str(), 0644), 0); },
       "a named pipe"},
      {"a folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }, "a folder"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const fs::path outside = dir.path() / "outside";
    std::ofstream(outside) << "precious, and longer than any process id";
    c.plant(data / DataFolderLock::kFileName, outside);

    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(data), DataFolderLock::Outcome::kUnguarded) << c.name;
    EXPECT_FALSE(lock.held()) << c.name;
    EXPECT_EQ(ReadWholeFile(outside), "precious, and longer than any process id") << c.name;
    EXPECT_FALSE(fs::exists(outside.string() + ".not")) << c.name << ": nothing made through the link";
    EXPECT_NE(lock.problem().find(c.kind), std::string::npos) << c.name << ": " << lock.problem();
    EXPECT_NE(lock.problem().find("a second run"), std::string::npos) << lock.problem();
  }
}

// The folder's own lock file from an earlier run is taken again without truncating it: the id
// of this run is written over the earlier one, and a second lock names it.
TEST(DataFolderLock, ItsOwnFileIsTakenAgainAndNamesTheHolder) {
  TempDir dir;
  std::ofstream(dir.path() / DataFolderLock::kFileName) << "4194304\n";
  DataFolderLock first;
  ASSERT_EQ(first.Acquire(dir.path()), DataFolderLock::Outcome::kHeld);
  DataFolderLock second;  // a second open file: flock refuses it as it would another process
  EXPECT_EQ(second.Acquire(dir.path()), DataFolderLock::Outcome::kTaken);
  EXPECT_NE(second.problem().find("(process " + std::to_string(::getpid()) + ")"), std::string::npos)
      << second.problem();
  first.Release();
  EXPECT_EQ(second.Acquire(dir.path()), DataFolderLock::Outcome::kHeld);
}

TEST(DataFolderLock, AFileLongerThanAnIdIsLockedButNeverCut) {
  TempDir dir;
  const std::string text(100, 'x');
  std::ofstream(dir.path() / DataFolderLock::kFileName) << text;
  DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(dir.path()), DataFolderLock::Outcome::kHeld);
  EXPECT_EQ(ReadWholeFile(dir.path() / DataFolderLock::kFileName), text);
}

TEST(DataFolderLock, AFolderThatCannotBeMadeIsUnusable) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(dir.path() / "file"), DataFolderLock::Outcome::kUnusable);
  EXPECT_EQ(lock.Acquire(dir.path() / "file" / "below"), DataFolderLock::Outcome::kUnusable);
  EXPECT_NE(lock.problem().find("without saving"), std::string::npos) << lock.problem();
}

// The services say what stands in the way once, on stderr and for --stats; an unguarded folder
// still takes saves, an unusable one none (and nothing else then repeats the problem).
TEST(DataFolderLock, TheServicesSayItOnceAndSaveOnlyWhereTheyCan) {
  TempDir dir;
  const fs::path guarded = dir.path() / "unguarded";
  fs::create_directories(guarded);
  std::ofstream(dir.path() / "outside") << "precious";
  fs::create_hard_link(dir.path() / "outside", guarded / DataFolderLock::kFileName);
  const fs::path notAFolder = dir.path() / "file";
  std::ofstream(notAFolder) << "x";

  struct Case {
    fs::path data;
    bool saves;
  };
  for (const Case& c : {Case{guarded, true}, Case{notAFolder, false}}) {
    testing::internal::CaptureStderr();
    engine::services.Reset(1, c.data);
    engine::services.store.SetInt("level", 4);
    engine::services.analytics.LevelStarted("4");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "store: " + engine::services.dataFolder.problem() + "\n") << c.data;
    EXPECT_EQ(engine::services.store.SavedInt("level"), c.saves ? std::optional<int>(4) : std::nullopt) << c.data;
    EXPECT_EQ(engine::services.store.lastProblem(), "");
    EXPECT_EQ(engine::services.analytics.lastProblem(), "");
  }
  EXPECT_EQ(ReadWholeFile(dir.path() / "outside"), "precious");
  engine::services.Reset(1, {});
  EXPECT_EQ(engine::services.dataFolder.problem(), "") << "a fresh reset forgets the last folder's problem";
}

}  // namespace
