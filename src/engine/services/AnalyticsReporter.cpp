#include "engine/services/AnalyticsReporter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

void AnalyticsReporter::Open(const std::filesystem::path& dataDir) {
  Close();
  events_.clear();
  completedLevels_ = 0;
  lastProblem_.clear();
  reported_ = false;
  if (dataDir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  file_ = dataDir / kFileName;
}

void AnalyticsReporter::Close() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  file_.clear();
}

void AnalyticsReporter::Flush() {
  if (out_ && std::fflush(out_) == 0) ::fsync(::fileno(out_));
}

void AnalyticsReporter::LevelStarted(const std::string& level) {
  Record({{"event", "level_started"}, {"level", level}});
}

void AnalyticsReporter::LevelFinished(bool completed, float score, const std::string& level) {
  if (completed) ++completedLevels_;
  Record({{"event", "level_finished"}, {"completed", completed}, {"score", score}, {"level", level}});
}

void AnalyticsReporter::Record(nlohmann::json event) {
  events_.push_back(event);
  if (file_.empty()) return;
  if (!out_) out_ = std::fopen(file_.c_str(), "a");
  bool ok = out_ != nullptr;
  const char* why = ok ? "" : std::strerror(errno);
  if (ok) {
    const std::string line = event.dump() + "\n";
    ok = std::fwrite(line.data(), 1, line.size(), out_) == line.size() && std::fflush(out_) == 0;
    if (!ok) why = std::strerror(errno);
  }
  if (!ok) {
    lastProblem_ = std::string("cannot write ") + file_.string() + " (" + why + ")";
    if (!reported_) {
      reported_ = true;
      std::fprintf(stderr, "analytics: %s; events are kept in memory only\n", lastProblem_.c_str());
    }
    if (out_) {
      std::fclose(out_);
      out_ = nullptr;
    }
  }
}

}  // namespace engine
