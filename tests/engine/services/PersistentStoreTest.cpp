#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "SceneTestContext.h"
#include "engine/services/PersistentStore.h"

namespace {
using engine::PersistentStore;
using testing_support::TempDir;
namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PersistentStore, KeepsValuesAcrossOpens) {
  TempDir dir;
  {
    PersistentStore store;
    store.Open(dir.path());
    EXPECT_EQ(store.GetInt("level", 1), 1);
    store.SetInt("level", 7);
  }
  PersistentStore again;
  again.Open(dir.path());
  EXPECT_EQ(again.GetInt("level", 1), 7);
  EXPECT_TRUE(again.lastProblem().empty());
}

TEST(PersistentStore, ACrashBetweenWriteAndRenameLeavesTheOldValue) {
  TempDir dir;
  {
    PersistentStore store;
    store.Open(dir.path());
    store.SetInt("level", 3);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PersistentStore store;
    store.Open(dir.path());
    store.beforeRenameForTests = [] { _exit(0); };  // the process dies right here
    store.SetInt("level", 4);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  PersistentStore after;
  after.Open(dir.path());
  EXPECT_EQ(after.GetInt("level", 1), 3);
  EXPECT_TRUE(after.lastProblem().empty());
}

TEST(PersistentStore, SetsACorruptFileAsideAndStartsFromDefaults) {
  const char* broken[] = {"{\"level\": 5", "[1, 2]", "{\"level\": \"five\"}", "{\"level\": 99999999999}", ""};
  for (const char* text : broken) {
    TempDir dir;
    std::ofstream(dir.path() / PersistentStore::kFileName) << text;
    PersistentStore store;
    testing::internal::CaptureStderr();
    store.Open(dir.path());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetInt("level", 1), 1) << text;
    EXPECT_TRUE(fs::exists(dir.path() / "progress.json.corrupt")) << text;
    EXPECT_EQ(Slurp(dir.path() / "progress.json.corrupt"), text);
    EXPECT_NE(err.find("moved aside"), std::string::npos) << err;
    store.SetInt("level", 2);  // and saving works again
    PersistentStore again;
    again.Open(dir.path());
    EXPECT_EQ(again.GetInt("level", 1), 2);
  }
}

TEST(PersistentStore, AnUnwritableFolderKeepsTheValueForThisRunAndSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  TempDir dir;
  PersistentStore store;
  store.Open(dir.path());
  chmod(dir.path().c_str(), 0500);
  testing::internal::CaptureStderr();
  store.SetInt("level", 9);
  store.SetInt("level", 10);
  const std::string err = testing::internal::GetCapturedStderr();
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(store.GetInt("level", 1), 10);
  EXPECT_NE(err.find("cannot save progress"), std::string::npos);
  EXPECT_EQ(err.find("cannot save progress"), err.rfind("cannot save progress")) << "reported once";
}

TEST(PersistentStore, AFolderThatIsAFileIsReportedNotFatal) {
  TempDir dir;
  const fs::path notAFolder = dir.path() / "file";
  std::ofstream(notAFolder) << "x";
  PersistentStore store;
  testing::internal::CaptureStderr();
  store.Open(notAFolder);
  store.SetInt("level", 2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.GetInt("level", 1), 2);
  EXPECT_FALSE(store.lastProblem().empty());
}

// Before the app may be ended (sent to the background), a value that could not be saved gets
// another try.
TEST(PersistentStore, FlushSavesAValueWhoseWriteFailedOnceTheFolderTakesItAgain) {
  TempDir dir;
  PersistentStore store;
  store.Open(dir.path());
  // A folder in the file's place refuses the rename that would replace it.
  fs::create_directories(dir.path() / PersistentStore::kFileName / "blocker");
  testing::internal::CaptureStderr();
  store.SetInt("level", 5);
  EXPECT_FALSE(store.Flush());
  testing::internal::GetCapturedStderr();
  fs::remove_all(dir.path() / PersistentStore::kFileName);

  EXPECT_TRUE(store.Flush());
  PersistentStore again;
  again.Open(dir.path());
  EXPECT_EQ(again.GetInt("level", 1), 5);
}

}  // namespace
