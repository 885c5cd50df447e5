#include "engine/services/AnalyticsReporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/io/JsonText.h"
#include "engine/io/PrintableText.h"

namespace snake::engine {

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
  // Every line went out whole before this, and was flushed or not by Flush: nothing to tell.
  if (fd_ >= 0) (void)CloseFile(fd_, *calls_);
  fd_ = -1;
  file_.clear();
}

snake::Result<void> AnalyticsReporter::Flush() {
  // Each line went out whole already; what is left is to get them onto the disk.
  if (fd_ >= 0) {
    const snake::Result<void> synced = SyncFile(fd_, *calls_);
    if (!synced) Fail(synced.error().reason);
  }
  if (!lastProblem_.empty()) return snake::Error::Because(lastProblem_);
  return {};
}

void AnalyticsReporter::LevelStarted(const std::string& level) {
  Record({{"event", "level_started"}, {"level", level}});
}

void AnalyticsReporter::LevelFinished(bool completed, float score, const std::string& level) {
  if (completed) ++completedLevels_;
  Record({{"event", "level_finished"}, {"completed", completed}, {"score", score}, {"level", level}});
}

snake::Result<void> AnalyticsReporter::OpenFile() {
  // Not through a link, and not waiting on a pipe put in the file's place; read too, for its last byte.
  int fd;
  while ((fd = calls_->OpenForAppend(file_)) < 0 && errno == EINTR) {
  }
  if (fd < 0) {
    return snake::Error::Because(errno == ELOOP ? "it is a link, which is never written through"
                                                : std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    (void)CloseFile(fd, *calls_);
    return snake::Error::Because("not a regular file");
  }
  fd_ = fd;
  char last = '\n';
  if (info.st_size > 0 && ::pread(fd_, &last, 1, info.st_size - 1) != 1)
    return snake::Error::Because(std::strerror(errno));
  if (last == '\n') return {};
  return Append("\n");
}

snake::Result<void> AnalyticsReporter::Append(const std::string& line) {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return snake::Error::Because(std::strerror(errno));
  const snake::Result<void> written = WriteAll(fd_, line, *calls_);
  if (written) return {};
  const std::string& why = written.error().reason;
  // What part of the line got out is taken back, so the next line does not join it.
  struct stat now {};
  if (::fstat(fd_, &now) == 0 && now.st_size > info.st_size) {
    int cut;
    while ((cut = calls_->Truncate(fd_, info.st_size)) != 0 && errno == EINTR) {
    }
    if (cut != 0) return snake::Error::Because(why + "; a part of the line stays");
  }
  return written;
}

void AnalyticsReporter::Fail(const std::string& why) {
  lastProblem_ = "cannot write " + PrintableText(file_.string()) + " (" + why + ")";
  if (!reported_) {
    reported_ = true;
    std::fprintf(stderr, "analytics: %s; events are kept in memory only\n", lastProblem_.c_str());
  }
  if (fd_ >= 0) (void)CloseFile(fd_, *calls_);
  fd_ = -1;
}

void AnalyticsReporter::Record(nlohmann::json event) {
  events_.push_back(event);
  if (file_.empty()) return;
  snake::Result<void> written = fd_ < 0 ? OpenFile() : snake::Result<void>();
  if (written) written = Append(JsonText(event) + "\n");
  if (!written) Fail(written.error().reason);
}

}  // namespace snake::engine
