// A process killed at any moment while it saves leaves the old or the new progress on disk,
// never a broken file: writers are forked, save as fast as they can and are killed at random.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/services/PersistentStore.h"
#include "support/SceneTestContext.h"

namespace {
namespace fs = std::filesystem;
using engine::PersistentStore;

// Saves the levels from `first` upwards, one after another, until it is killed.
[[noreturn]] void SaveForever(const fs::path& folder, int first) {
  PersistentStore store;
  store.Open(folder);
  for (int level = first;; ++level) store.SetInt("level", level);
}

TEST(StoreCrashSafety, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewLevel) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / PersistentStore::kFileName;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause(0, 3000);  // microseconds before the kill
  int lastSeen = 0;                                   // nothing saved yet
  int kills = 0;
  int advanced = 0;
  for (; kills < 150; ++kills) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) SaveForever(dir.path(), lastSeen + 1);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));

    if (!fs::exists(file)) {
      ASSERT_EQ(lastSeen, 0) << "after kill " << kills << " the saved progress is gone";
      continue;
    }
    std::ifstream in(file);
    nlohmann::json saved;
    ASSERT_NO_THROW(saved = nlohmann::json::parse(in)) << "after kill " << kills << " the file is broken";
    ASSERT_TRUE(saved.contains("level") && saved["level"].is_number_integer()) << saved.dump();
    const int level = saved["level"].get<int>();
    ASSERT_GE(level, lastSeen) << "after kill " << kills << " an older level came back";
    if (level > lastSeen) ++advanced;
    lastSeen = level;

    // The game reading it afterwards finds nothing to complain about and sets nothing aside.
    PersistentStore reader;
    reader.Open(dir.path());
    EXPECT_EQ(reader.GetInt("level", -1), level);
    EXPECT_TRUE(reader.lastProblem().empty()) << reader.lastProblem();
  }
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
  }
  // Otherwise the kills all came too early to test anything.
  EXPECT_GT(advanced, kills / 4) << "the writers saved too rarely before they were killed";
}

}  // namespace
