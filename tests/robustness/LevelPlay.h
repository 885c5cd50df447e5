#pragma once
// Plays levels of the fifteen-level fixture course with the course pilot, headless, keeping
// progress and analytics in a data folder, and reports what a player or developer would notice.

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ReadWholeFile.h"

namespace snake::robustness {

struct PlayReport {
  int levelsCompleted = 0;
  std::string firstLevelStarted;  // the level of the first "level_started" event
  int storedLevel = 0;            // the store's level for this run, saved or not
  int savedLevel = -1;            // the level its file holds as the run ends; -1 for none
  std::string storeProblem;
  std::string analyticsProblem;
  std::string folderProblem;  // the data folder's lock: in use by another run
  int eventsInMemory = 0;
  int authoringFaults = 0;

  nlohmann::json ToJson() const;
  static PlayReport FromJson(const std::string& text);
};

// `beforePlay` runs once the game is set up in the folder (its stored level read), before the
// first frame.
PlayReport PlayLevels(const std::filesystem::path& dataDir, int levels, const std::function<void()>& beforePlay = {});

// The level a progress file holds; -1 when it is missing or not a progress file.
int LevelOnDisk(const std::filesystem::path& dataDir);
// Lines of the analytics file; -1 when there is none.
int AnalyticsLinesOnDisk(const std::filesystem::path& dataDir);
// Whether the analytics file holds only whole lines of JSON (true when there is none).
bool AnalyticsLinesWhole(const std::filesystem::path& dataDir);
void WriteFile(const std::filesystem::path& file, const std::string& text);
using testing_support::ReadWholeFile;

}  // namespace snake::robustness
