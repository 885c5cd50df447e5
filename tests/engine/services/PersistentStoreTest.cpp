/*
 * Tests a store of named integers by comparing what it holds in memory, what its file contains and
 * what it reports. Opening reads the file; setting a value keeps it in memory and tries to save it
 * at once through a temporary file that is renamed into place; a flush tries again after a failed
 * save. Replacement file calls let a case log the steps, act just before one of them, or make a
 * chosen occurrence fail. They are mostly installed after Open, so that only the save is affected.
 * A second store opened on the same folder, or SavedInt, shows what really reached the disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FailingFileCalls.h"
#include "SceneTestContext.h"
#include "WatchedFileCalls.h"
#include "engine/services/PersistentStore.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
using engine::PersistentStore;
using testing_support::Call;
using testing_support::FailingFileCalls;
using testing_support::ReadWholeFile;
using testing_support::TempDir;
using testing_support::WatchedFileCalls;
using testing_support::WriteFaultCase;
namespace fs = std::filesystem;

// Lists every entry, links and folders included, so a forgotten temporary or an unexpected
// set-aside file shows up. The set makes the listing order irrelevant.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(PersistentStore, KeepsValuesAcrossOpens) {
  TempDir dir;
  {
    PersistentStore store;
    store.Open(dir.path());
    EXPECT_EQ(store.GetInt("level", 1), 1);
    // No Flush follows, so the value has to reach the file through SetInt and the end of the store
    // alone.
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
  // The save runs in a child process so that it can really die halfway. Exit code 0 means that the
  // hook before the rename was reached; 1 means that SetInt returned without getting there.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PersistentStore store;
    store.Open(dir.path());
    WatchedFileCalls calls;
    // _exit runs no destructors, so nothing tidies up the temporary that was just written.
    calls.beforeRename = [] { _exit(0); };  // the process dies right here
    store.UseFileCalls(calls);
    store.SetInt("level", 4);
    // The child must not return from the test body, or it would go on running the test program
    // beside its parent.
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  PersistentStore after;
  // This open has two jobs: reading the old value 3 and removing the temporary that the child
  // left.
  after.Open(dir.path());
  EXPECT_EQ(after.GetInt("level", 1), 3);
  EXPECT_TRUE(after.lastProblem().empty());
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"progress.json"}) << "the dead run's temporary is cleared away";
}

TEST(PersistentStore, TheNewFileReachesTheDiskBeforeItTakesTheOldOnesPlace) {
  TempDir dir;
  PersistentStore store;
  store.Open(dir.path());
  WatchedFileCalls calls;
  // Installed after Open, so the log starts with the save itself.
  store.UseFileCalls(calls);
  store.SetInt("level", 2);
  ASSERT_FALSE(calls.log.empty());
  // rfind with position 0 matches only at the start. The rest of the temporary's name differs from
  // save to save and is left out of the comparison.
  EXPECT_EQ(calls.log.front().rfind("create progress.json.tmp-", 0), 0u) << calls.log.front();
  const std::vector<std::string> after(calls.log.begin() + 1, calls.log.end());
  // The data is synced before the rename, or a power loss could leave the final name on an
  // incomplete file. Syncing the folder afterwards makes the rename itself last.
  EXPECT_EQ(after, (std::vector<std::string>{"write", "sync", "close", "rename", "sync folder"}));
  EXPECT_EQ(ReadWholeFile(dir.path() / "progress.json"), "{\"level\":2}\n");
}

// Each save makes its temporary under a name of its own: a name already taken (a link planted
// there, or the file of a run that died) is passed over, never opened.
TEST(PersistentStore, EverySaveUsesAFreshTemporaryName) {
  TempDir dir;
  PersistentStore store;
  store.Open(dir.path());
  WatchedFileCalls calls;
  store.UseFileCalls(calls);
  std::set<std::string> names;
  // Levels 2 to 11 make ten saves. The set drops repeated names, so a size of ten means that none
  // was used twice.
  for (int level = 2; level < 12; ++level) store.SetInt("level", level);
  for (const std::string& call : calls.log) {
    if (call.rfind("create ", 0) == 0) names.insert(call);
  }
  EXPECT_EQ(names.size(), 10u);
}

// Someone who sees the name of the next temporary and plants a link there first gains nothing:
// the name is passed over, never opened, and the save goes through under another.
TEST(PersistentStore, ALinkPlantedAtTheTemporarysNameIsPassedOver) {
  TempDir dir;
  std::ofstream(dir.path() / "victim") << "precious";
  PersistentStore store;
  // The "data" folder does not exist yet and has to be made by the store; the victim lies outside
  // it.
  store.Open(dir.path() / "data");
  WatchedFileCalls calls;
  bool planted = false;
  // The hook gets the path just before the temporary is created and plants a link the first time
  // only. The first create then meets a taken name and the second succeeds, hence the two "create"
  // entries expected below.
  calls.beforeCreate = [&](const fs::path& temporary) {
    if (!planted) fs::create_symlink(dir.path() / "victim", temporary);
    planted = true;
  };
  store.UseFileCalls(calls);
  store.SetInt("level", 6);
  EXPECT_EQ(ReadWholeFile(dir.path() / "victim"), "precious");
  EXPECT_EQ(ReadWholeFile(dir.path() / "data" / "progress.json"), "{\"level\":6}\n");
  EXPECT_TRUE(store.lastProblem().empty()) << store.lastProblem();
  EXPECT_EQ(
      std::count_if(calls.log.begin(), calls.log.end(), [](const std::string& c) { return c.rfind("create", 0) == 0; }),
      2);
}

TEST(PersistentStore, PlantedLinksAreReplacedAndWhatTheyPointAtIsUntouched) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  std::ofstream(dir.path() / "victim") << "precious";
  std::ofstream(dir.path() / "victim2") << "precious too";
  fs::create_symlink(dir.path() / "victim", data / "progress.json.tmp");
  fs::create_symlink(dir.path() / "victim2", data / "progress.json");
  testing::internal::CaptureStderr();
  PersistentStore store;
  store.Open(data);
  store.SetInt("level", 5);
  // Ends the capture and drops the text; the message is not what this case checks.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadWholeFile(dir.path() / "victim"), "precious");
  EXPECT_EQ(ReadWholeFile(dir.path() / "victim2"), "precious too");
  // symlink_status looks at the entry itself. Plain status would follow a link and take the
  // regular file behind it for the store's own.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "progress.json")));
  EXPECT_EQ(ReadWholeFile(data / "progress.json"), "{\"level\":5}\n");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / "progress.json.corrupt")))
      << "the link in the store's place is set aside as it is, not read through";
}

TEST(PersistentStore, ReadOnlyAccessReadsButNeverChangesTheFolder) {
  TempDir dir;
  std::ofstream(dir.path() / PersistentStore::kFileName) << "{\"level\": 4}";
  // In a folder opened read-only this temporary may belong to a running save, so it must survive,
  // unlike in the crash case above.
  std::ofstream(dir.path() / "progress.json.tmp-1-2-3") << "another run is saving";
  PersistentStore store;
  store.Open(dir.path(), PersistentStore::Access::kReadOnly);
  EXPECT_EQ(store.GetInt("level", 1), 4);
  store.SetInt("level", 5);
  EXPECT_EQ(store.GetInt("level", 1), 5) << "kept for this run";
  EXPECT_EQ(ReadWholeFile(dir.path() / PersistentStore::kFileName), "{\"level\": 4}");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"progress.json", "progress.json.tmp-1-2-3"}));

  // The same store is opened again on a broken file. The default 1 expected below shows that Open
  // forgets the 5 that was held only in memory.
  std::ofstream(dir.path() / PersistentStore::kFileName) << "{\"level\": ";
  testing::internal::CaptureStderr();
  store.Open(dir.path(), PersistentStore::Access::kReadOnly);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.GetInt("level", 1), 1);
  EXPECT_NE(err.find("left as it is"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir.path() / "progress.json.corrupt")) << "the folder's owner sets it aside, not this run";
}

// A level below the first, or beyond what an int holds, is no level the game can start from.
TEST(PersistentStore, SetsACorruptFileAsideAndStartsFromDefaults) {
  // The broken files fail in different ways: cut off, not an object, empty, or a level out of
  // range. 99999999999 exceeds the int maximum of 2147483647, and 18446744073709551615 is the
  // largest unsigned 64-bit value, which would turn into -1 if forced into a signed type. In the
  // last one the bad level condemns the whole file, although "muted" is fine.
  const char* broken[] = {"{\"level\": 5",
                          "[1, 2]",
                          "{\"level\": 99999999999}",
                          "{\"level\": 18446744073709551615}",
                          "",
                          "{\"level\": 0}",
                          "{\"level\": -1}",
                          "{\"level\": -2147483648, \"muted\": 1}"};
  for (const char* text : broken) {
    TempDir dir;
    std::ofstream(dir.path() / PersistentStore::kFileName) << text;
    PersistentStore store;
    // Set before Open because that is when the file is judged. Without this limit 0 and -1 would
    // be ordinary integers.
    store.LimitInt("level", 1, INT32_MAX);
    testing::internal::CaptureStderr();
    store.Open(dir.path());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetInt("level", 1), 1) << text;
    EXPECT_TRUE(fs::exists(dir.path() / "progress.json.corrupt")) << text;
    EXPECT_EQ(ReadWholeFile(dir.path() / "progress.json.corrupt"), text);
    EXPECT_NE(err.find("moved aside"), std::string::npos) << err;
    // The first newline is also the last character, so there is exactly one line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "said in one line: " << err;
    store.SetInt("level", 2);  // and saving works again
    // A fresh store has nothing in memory, so the 2 can only come from the new file.
    PersistentStore again;
    again.Open(dir.path());
    EXPECT_EQ(again.GetInt("level", 1), 2);
  }
}

// The store keeps what it can: a value of the wrong type costs only its own key, and the file
// stays where it is (the next save writes it without the key).
TEST(PersistentStore, AKeyOfTheWrongTypeIsDroppedAloneAndTheFileKept) {
  struct Case {
    const char* text;
    int level;  // 1 when the level is what is dropped
    int muted;  // -1 when muted is what is dropped
    const char* said;
  };
  // A fraction such as 2.5 and a null both count as not an integer. Two bad keys are named
  // together in one message, while "best" in the same file is not blamed.
  const Case cases[] = {
      {"{\"level\":3,\"muted\":true}", 3, -1, "\"muted\" is not an integer"},
      {"{\"level\":\"five\",\"muted\":1}", 1, 1, "\"level\" is not an integer"},
      {"{\"level\":2.5,\"muted\":null,\"best\":7}", 1, -1, "\"level\", \"muted\" are not integers"},
      {"{\"level\":4,\"muted\":[1]}", 4, -1, "\"muted\" is not an integer"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / PersistentStore::kFileName;
    std::ofstream(file) << c.text;
    PersistentStore store;
    store.LimitInt("level", 1, INT32_MAX);
    testing::internal::CaptureStderr();
    store.Open(dir.path());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetInt("level", 1), c.level) << c.text;
    // The fallback -1 differs from the stored 1, so a dropped key cannot pass for a kept one.
    EXPECT_EQ(store.GetInt("muted", -1), c.muted) << c.text;
    EXPECT_NE(store.lastProblem().find(c.said), std::string::npos) << c.text << ": " << store.lastProblem();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"progress.json"}) << c.text << ": nothing set aside";
    EXPECT_EQ(ReadWholeFile(file), c.text) << "reading changes nothing";
  }
}

TEST(PersistentStore, AnotherKeyKeepsItsValueWhileTheLevelIsDropped) {
  TempDir dir;
  std::ofstream(dir.path() / PersistentStore::kFileName) << "{\"best\":12,\"level\":true}";
  PersistentStore store;
  testing::internal::CaptureStderr();
  store.Open(dir.path());
  testing::internal::GetCapturedStderr();
  // A save writes all the values held, so "best" must have survived the open to appear beside the
  // new level.
  store.SetInt("level", 2);
  EXPECT_EQ(ReadWholeFile(dir.path() / PersistentStore::kFileName), "{\"best\":12,\"level\":2}\n");
}

// A file set aside never takes the place of one set aside before, however many there are; when
// no name can be had, the file stays where it is and is never saved over.
TEST(PersistentStore, ASetAsideFileNeverReplacesAnother) {
  struct Case {
    const char* name;
    int asideBefore;  // files named .corrupt, .corrupt.1, ... already there
    std::vector<testing_support::FileFault> faults;
    bool setAside;
  };
  std::vector<testing_support::FileFault> everyNameTaken;
  // Refuses the first 64 renames as if each name were taken. A 65th try would succeed and fail the
  // case, so the store has to give up by then. With 1001 names really taken it must still succeed,
  // so it cannot simply try them one by one from the start.
  for (int n = 1; n <= 64; ++n) everyNameTaken.push_back({Call::kRenameNoReplace, n, EEXIST});
  // EINVAL is how Linux answers when a file system does not support renaming without replacing.
  // The store must then leave the file alone, since a plain rename could overwrite an earlier one.
  const Case cases[] = {
      {"the first name free", 0, {}, true},
      {"a thousand and one taken", 1001, {}, true},
      {"interrupted once", 0, {{Call::kRenameNoReplace, 1, EINTR}}, true},
      {"every name taken", 0, everyNameTaken, false},
      {"a disk that cannot refuse to replace", 0, {{Call::kRenameNoReplace, 1, EINVAL}}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / PersistentStore::kFileName;
    // The first name has no number and the next is .corrupt.1, so 1001 files end at .corrupt.1000.
    for (int n = 0; n < c.asideBefore; ++n) {
      std::ofstream(dir.path() /
                    (n == 0 ? std::string("progress.json.corrupt") : "progress.json.corrupt." + std::to_string(n)))
          << "aside " << n;
    }
    std::ofstream(file) << "{\"level\": ";
    FailingFileCalls calls(c.faults);
    PersistentStore store;
    store.UseFileCalls(calls);
    testing::internal::CaptureStderr();
    store.Open(dir.path());
    // When the broken file could not be moved, this value has to stay in memory only, because
    // saving it would destroy that file.
    store.SetInt("level", 2);
    const std::string err = testing::internal::GetCapturedStderr();
    for (int n = 0; n < c.asideBefore; ++n) {
      const fs::path before =
          dir.path() / (n == 0 ? std::string("progress.json.corrupt") : "progress.json.corrupt." + std::to_string(n));
      ASSERT_EQ(ReadWholeFile(before), "aside " + std::to_string(n)) << c.name;
    }
    // Counts the entries that hold the broken text, under whatever name: 0 would mean it was lost,
    // 2 that it was copied.
    int holdingIt = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      holdingIt += ReadWholeFile(entry.path()) == "{\"level\": ";
    EXPECT_EQ(holdingIt, 1) << c.name << ": the broken file is kept once";
    EXPECT_EQ(store.GetInt("level", 1), 2) << c.name;
    // Moving aside adds two entries to the earlier ones, the broken file and the new
    // progress.json, so 1001 become 1003. Otherwise only the broken progress.json is added, and no
    // temporary may remain.
    EXPECT_EQ(Entries(dir.path()).size(), static_cast<std::size_t>(c.asideBefore + (c.setAside ? 2 : 1))) << c.name;
    if (c.setAside) {
      EXPECT_EQ(ReadWholeFile(file), "{\"level\":2}\n") << c.name;
    } else {
      EXPECT_EQ(ReadWholeFile(file), "{\"level\": ") << c.name << ": never saved over";
      EXPECT_NE(err.find("cannot be moved aside"), std::string::npos) << err;
    }
  }
}

// Every step of a save failed, interrupted or cut short: the old file stays whole, nothing is
// taken as saved (the file is read back, not the memory), the failure is said once, and the next
// flush saves it.
class AStoreWriteFault : public testing::TestWithParam<WriteFaultCase> {};

TEST_P(AStoreWriteFault, KeepsTheOldFileAndSavesOnTheNextFlush) {
  TempDir dir;
  std::ofstream(dir.path() / PersistentStore::kFileName) << "{\"level\":3}\n";
  PersistentStore store;
  store.Open(dir.path());
  // Installed after Open, so occurrences are counted from the first step of the save.
  FailingFileCalls calls(GetParam().faults);
  store.UseFileCalls(calls);
  testing::internal::CaptureStderr();
  store.SetInt("level", 4);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.GetInt("level", 1), 4) << "kept for this run";
  // A case without a reason is one that the save gets over by itself; it must then be silent and
  // already on disk.
  if (GetParam().reason) {
    EXPECT_EQ(store.SavedInt("level"), 3);
    EXPECT_NE(store.lastProblem().find(std::string("(") + GetParam().reason), std::string::npos) << store.lastProblem();
    EXPECT_EQ(err, "store: " + store.lastProblem() + "\n");
    // Faults are tied to numbered occurrences, so a later save no longer meets them. No new SetInt
    // is needed, because the store remembers that the value is unsaved.
    EXPECT_TRUE(store.Flush()) << "the fault has passed";
  } else {
    EXPECT_EQ(err, "");
    EXPECT_TRUE(store.lastProblem().empty()) << store.lastProblem();
  }
  EXPECT_EQ(store.SavedInt("level"), 4);
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"progress.json"}) << "a temporary was left";
}

// Each case becomes a test of its own. GoogleTest takes only letters, digits and underscores in
// these names and wants them unique, which binds the name field of every case.
INSTANTIATE_TEST_SUITE_P(Steps, AStoreWriteFault, testing::ValuesIn(testing_support::WriteFaultCases()),
                         [](const testing::TestParamInfo<WriteFaultCase>& param) {
                           return std::string(param.param.name);
                         });

// What is on disk, not what is in memory.
TEST(PersistentStore, SavedIntReadsTheFileBack) {
  TempDir dir;
  std::ofstream(dir.path() / PersistentStore::kFileName) << "{\"level\":3,\"muted\":true}";
  PersistentStore store;
  // Opening complains about "muted", which is true rather than an integer; the capture keeps that
  // out of the test output.
  testing::internal::CaptureStderr();
  store.Open(dir.path(), PersistentStore::Access::kReadOnly);
  testing::internal::GetCapturedStderr();
  store.SetInt("level", 8);
  // "best" was never in the file, so reading it back gives nothing although memory holds 8.
  store.SetInt("best", 8);
  EXPECT_EQ(store.SavedInt("level"), 3) << "a read-only store saved nothing";
  EXPECT_EQ(store.SavedInt("best"), std::nullopt);
  EXPECT_EQ(store.SavedInt("muted"), std::nullopt) << "not an integer on disk";

  PersistentStore inMemory;
  // Opened without a folder, the store has no file to read back, so SavedInt stays empty while
  // memory holds 5.
  inMemory.Open({});
  inMemory.SetInt("level", 5);
  EXPECT_EQ(inMemory.SavedInt("level"), std::nullopt);
}

TEST(PersistentStore, AnUnwritableFolderKeepsTheValueForThisRunAndSaysSo) {
  // Permission bits do not hold root back, so the save would succeed and there would be nothing to
  // test.
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  TempDir dir;
  PersistentStore store;
  store.Open(dir.path());
  // Mode 0500 takes away the right to create or rename entries in the folder, which a save needs
  // for its temporary.
  chmod(dir.path().c_str(), 0500);
  testing::internal::CaptureStderr();
  store.SetInt("level", 9);
  // A second failure in a row: the newer value is kept, but the message is not repeated.
  store.SetInt("level", 10);
  const std::string err = testing::internal::GetCapturedStderr();
  // Write permission returns before the checks, since entries cannot be removed from the folder
  // without it.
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
  // Neither this open nor the set after it may throw; the value lives in memory and the trouble
  // shows in lastProblem().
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
  // Opened while the folder is still empty, so the obstacle made next is met by the save and not
  // by the reading.
  store.Open(dir.path());
  // A folder in the file's place refuses the rename that would replace it.
  fs::create_directories(dir.path() / PersistentStore::kFileName / "blocker");
  testing::internal::CaptureStderr();
  store.SetInt("level", 5);
  // The obstacle is still there, so this second try fails as well.
  const snake::Result<void> flushed = store.Flush();
  testing::internal::GetCapturedStderr();
  // Has to be an ASSERT, because error() may be read only from a failed result.
  ASSERT_FALSE(flushed);
  EXPECT_EQ(flushed.error().reason, store.lastProblem()) << "a failed flush says what failed";
  fs::remove_all(dir.path() / PersistentStore::kFileName);

  // The obstacle is gone and no value is set again, so the flush has to save the 5 left over from
  // the failed attempts.
  EXPECT_TRUE(store.Flush());
  PersistentStore again;
  again.Open(dir.path());
  EXPECT_EQ(again.GetInt("level", 1), 5);
}

}  // namespace
