#pragma once
// Level start and finish events, appended as JSON lines to analytics.jsonl in the data folder and
// kept in order for --stats. Its failures never touch play: they are reported once and dropped.
// The file only ever gains whole lines: a line cut short is finished, and one that cannot be (a
// full disk) is taken back; a torn last line left by an older run is ended before the first
// event, so it never joins the next one. A link in the file's place is never written through.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Result.h"
#include "engine/io/FileWriting.h"

namespace snake::engine {

class AnalyticsReporter {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  AnalyticsReporter() = default;
  AnalyticsReporter(const AnalyticsReporter&) = delete;
  AnalyticsReporter& operator=(const AnalyticsReporter&) = delete;
  ~AnalyticsReporter() { Close(); }

  // Appends to the file of dataDir; an empty path keeps events in memory only.
  void Open(const std::filesystem::path& dataDir);
  void Close();

  // {"event": "level_started", "level": "3"}
  void LevelStarted(const std::string& level);
  // {"event": "level_finished", "completed": true, "score": 0, "level": "3"}
  void LevelFinished(bool completed, float score, const std::string& level);

  // Makes the lines written so far durable (the app may be ended at any moment from now on).
  // Fails with the last problem, reported already, when they may not be.
  snake::Result<void> Flush();

  const std::vector<nlohmann::json>& events() const { return events_; }
  // Levels finished with completed true since Open (asked every frame by the built-in player).
  int completedLevels() const { return completedLevels_; }
  const std::string& lastProblem() const { return lastProblem_; }
  // Test seam: the file-system calls writing makes (not owned; the real ones by default).
  void UseFileCalls(FileSystemCalls& calls) { calls_ = &calls; }

 private:
  void Record(nlohmann::json event);
  snake::Result<void> OpenFile();
  snake::Result<void> Append(const std::string& line);
  void Fail(const std::string& why);

  std::filesystem::path file_;
  int fd_ = -1;
  std::vector<nlohmann::json> events_;
  int completedLevels_ = 0;
  std::string lastProblem_;
  bool reported_ = false;
  FileSystemCalls* calls_ = &SystemFileCalls();
};

}  // namespace snake::engine
