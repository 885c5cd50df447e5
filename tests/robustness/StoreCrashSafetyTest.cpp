// A process killed at any moment while it saves leaves the old or the new progress on disk,
// never a broken file: writers are forked, save as fast as they can and are killed at random.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/PersistentStore.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
namespace fs = std::filesystem;
using engine::PersistentStore;

// Saves the levels from `first` upwards, one after another, until it is killed.
[[noreturn]] void SaveForever(const fs::path& folder, int first) {
  PersistentStore store;
  store.Open(folder);
  for (int level = first;; ++level) store.SetInt("level", level);
}

// A forked writer that is killed and reaped however the test ends: a failed assertion returns
// from the test at once, and a writer left running would go on writing long after it. It also
// dies with the test process, should that be killed itself.
class Writer {
 public:
  Writer(const fs::path& folder, int first) {
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(1);  // the test died before the line above
      SaveForever(folder, first);
    }
  }
  ~Writer() { Kill(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool started() const { return pid_ > 0; }
  // Kills it with SIGKILL and reaps it; true when SIGKILL is what ended it.
  bool Kill() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
};

// The level in the progress file, or 0 when there is none yet.
int SavedLevel(const fs::path& file) {
  if (!fs::exists(file)) return 0;
  std::ifstream in(file);
  const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
  EXPECT_TRUE(saved.is_object() && saved.contains("level") && saved["level"].is_number_integer())
      << "the file is broken: " << saved.dump();
  return saved.is_object() ? saved.value("level", -1) : -1;
}

TEST(StoreCrashSafety, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewLevel) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / PersistentStore::kFileName;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause(0, 3000);  // microseconds before the kill
  int lastSeen = 0;                                   // nothing saved yet
  for (int kills = 0; kills < 200; ++kills) {
    Writer writer(dir.path(), lastSeen + 1);
    ASSERT_TRUE(writer.started());
    // Once it is saving (a slow machine may take a while to get there), at a random moment.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SavedLevel(file) <= lastSeen && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const int savedBefore = SavedLevel(file);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ASSERT_TRUE(writer.Kill());
    ASSERT_GT(savedBefore, lastSeen) << "writer " << kills << " did not save within 30 s";

    ASSERT_TRUE(fs::exists(file)) << "after kill " << kills << " the saved progress is gone";
    std::ifstream in(file);
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.is_object() && saved.contains("level") && saved["level"].is_number_integer())
        << "after kill " << kills << " the file is broken: " << saved.dump();
    const int level = saved["level"].get<int>();
    ASSERT_GE(level, savedBefore) << "after kill " << kills << " an older level came back";
    lastSeen = level;

    // The game reading it afterwards finds nothing to complain about and sets nothing aside.
    PersistentStore reader;
    reader.Open(dir.path());
    EXPECT_EQ(reader.GetInt("level", -1), level);
    EXPECT_TRUE(reader.lastProblem().empty()) << reader.lastProblem();
  }
  // Each killed writer may have left a temporary; the next run clears them all away.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{PersistentStore::kFileName});
}

}  // namespace
