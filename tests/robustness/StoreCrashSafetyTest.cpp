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

// The level in the progress file, or 0 when there is none yet.
int SavedLevel(const fs::path& file) {
  if (!fs::exists(file)) return 0;
  std::ifstream in(file);
  nlohmann::json saved;
  EXPECT_NO_THROW(saved = nlohmann::json::parse(in)) << "the file is broken";
  EXPECT_TRUE(saved.contains("level") && saved["level"].is_number_integer()) << saved.dump();
  return saved.value("level", -1);
}

TEST(StoreCrashSafety, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewLevel) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / PersistentStore::kFileName;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause(0, 3000);  // microseconds before the kill
  int lastSeen = 0;                                   // nothing saved yet
  int kills = 0;
  for (; kills < 150; ++kills) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) SaveForever(dir.path(), lastSeen + 1);
    // Once it is saving (a slow machine may take a while to get there), at a random moment.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SavedLevel(file) <= lastSeen && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const int savedBefore = SavedLevel(file);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(savedBefore, lastSeen) << "writer " << kills << " did not save within 30 s";

    ASSERT_TRUE(fs::exists(file)) << "after kill " << kills << " the saved progress is gone";
    std::ifstream in(file);
    nlohmann::json saved;
    ASSERT_NO_THROW(saved = nlohmann::json::parse(in)) << "after kill " << kills << " the file is broken";
    ASSERT_TRUE(saved.contains("level") && saved["level"].is_number_integer()) << saved.dump();
    const int level = saved["level"].get<int>();
    ASSERT_GE(level, savedBefore) << "after kill " << kills << " an older level came back";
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
}

}  // namespace
