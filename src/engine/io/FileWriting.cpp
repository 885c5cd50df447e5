#include "engine/io/FileWriting.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

namespace snake::engine {
namespace fs = std::filesystem;

int FileSystemCalls::CreateExclusive(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}
int FileSystemCalls::OpenForAppend(const fs::path& path) {
  return ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}
ssize_t FileSystemCalls::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}
int FileSystemCalls::Truncate(int fd, off_t size) {
  return ::ftruncate(fd, size);
}
int FileSystemCalls::Sync(int fd) {
  return ::fsync(fd);
}
int FileSystemCalls::Close(int fd) {
  return ::close(fd);
}
int FileSystemCalls::Rename(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str());
}
int FileSystemCalls::RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
  const int renamed = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (renamed == 0 || (errno != EINVAL && errno != ENOSYS)) return renamed;
#endif
  // A file system that cannot refuse to replace (a browser's, some network ones): looked at
  // first. Only the run that holds the folder sets files aside, so nothing of ours races it.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}
int FileSystemCalls::Unlink(const fs::path& path) {
  return ::unlink(path.c_str());
}
int FileSystemCalls::SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = ::fsync(fd);
  ::close(fd);
  return result;
}

FileSystemCalls& SystemFileCalls() {
  static FileSystemCalls calls;
  return calls;
}

namespace {
FileSystemCalls* outputCalls = nullptr;
}  // namespace

FileSystemCalls& OutputFileCalls() {
  return outputCalls ? *outputCalls : SystemFileCalls();
}
ScopedOutputFileCalls::ScopedOutputFileCalls(FileSystemCalls& calls) : previous_(outputCalls) {
  outputCalls = &calls;
}
ScopedOutputFileCalls::~ScopedOutputFileCalls() {
  outputCalls = previous_;
}

namespace {
snake::Error Reason(const char* step) {
  return snake::Error::Because(std::string(step) + ": " + std::strerror(errno));
}

snake::Error Because(std::string reason) {
  return snake::Error::Because(std::move(reason));
}

// The same failure, placed at the file it was writing.
snake::Error At(const fs::path& target, snake::Error error) {
  error.place = target.string();
  return error;
}

// A name nobody can guess ahead: the process, a count, and randomness. A name that is taken
// anyway (planted, or left by a crash) is never opened, only passed over.
std::string UniqueSuffix() {
  static std::atomic<unsigned> count{0};
  static const unsigned salt = std::random_device{}();
  char text[48];
  std::snprintf(text, sizeof text, "%ld-%u-%08x", static_cast<long>(::getpid()), count.fetch_add(1),
                salt ^ static_cast<unsigned>(std::random_device{}()));
  return text;
}
}  // namespace

snake::Result<void> WriteAll(int fd, std::string_view bytes, FileSystemCalls& calls) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Reason("write");
    if (n == 0) return Because("write: nothing was written");
    done += static_cast<std::size_t>(n);
  }
  return {};
}

snake::Result<void> CloseFile(int fd, FileSystemCalls& calls) {
  if (calls.Close(fd) == 0 || errno == EINTR) return {};
  return Reason("close");
}

snake::Result<void> SyncFile(int fd, FileSystemCalls& calls) {
  // Only an interrupted flush is tried again: after a failed one the system may have dropped
  // the pages it could not write, and a second flush would report success for them.
  int synced;
  while ((synced = calls.Sync(fd)) != 0 && errno == EINTR) {
  }
  if (synced != 0) return Reason("flush to disk");
  return {};
}

namespace {
// Straight into a pipe or a device, which cannot be replaced.
snake::Result<void> WriteThrough(const fs::path& target, std::string_view bytes, const StopQuery& stopping,
                                 FileSystemCalls& calls) {
  // Opened without waiting for a reader, and left so: every write waits in poll, never in write.
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return At(target, errno == ENXIO ? Because("nothing reads the pipe") : Reason("open"));
  snake::Result<void> written = WriteWaitingForReader(fd, bytes, stopping, calls);
  const snake::Result<void> closing = CloseFile(fd, calls);
  if (!written) {
    snake::Error error = written.error();
    if (error.reason != kStoppedWhileTheReaderWaited) error.reason = "write: " + error.reason;
    return At(target, std::move(error));
  }
  if (!closing) return At(target, closing.error());
  return {};
}
}  // namespace

snake::Result<void> WriteWaitingForReader(int fd, std::string_view bytes, const StopQuery& stopping,
                                          FileSystemCalls& calls) {
  using Clock = std::chrono::steady_clock;
  const auto grace = std::chrono::milliseconds(kWriteStopGraceMilliseconds);
  struct stat info {};
  const bool file = ::fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode));
  const bool nonblocking = (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
  // A blocking write of more than a ready pipe has room for would wait inside the call, out of
  // reach of the stop: such a descriptor (our standard output, say) is given no more at a time.
  const std::size_t most = file || nonblocking ? bytes.size() : std::size_t{PIPE_BUF};
  std::optional<Clock::time_point> giveUpAt;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (!giveUpAt && stopping && stopping()) giveUpAt = Clock::now() + grace;
    if (giveUpAt && Clock::now() >= *giveUpAt) return Because(std::string(kStoppedWhileTheReaderWaited));
    pollfd ready{fd, POLLOUT, 0};
    const int polled = ::poll(&ready, 1, kWriteWaitStepMilliseconds);
    if (polled < 0 && errno != EINTR) return Because(std::strerror(errno));
    if (polled <= 0) continue;
    const ssize_t n = calls.Write(fd, bytes.data() + done, std::min(most, bytes.size() - done));
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n < 0) return Because(std::strerror(errno));
    if (n == 0) return Because("nothing was written");
    done += static_cast<std::size_t>(n);
    if (giveUpAt) giveUpAt = Clock::now() + grace;
  }
  return {};
}

std::string TemporaryNamePrefix(const fs::path& target) {
  return target.filename().string() + ".tmp-";
}

snake::Result<void> ReplaceFile(const fs::path& target, std::string_view bytes, FileSystemCalls& calls) {
  const fs::path folder = target.parent_path();
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    // Interrupted, the open may still have made the file: a fresh name, and the next run clears
    // the one left behind.
    temp = folder / (TemporaryNamePrefix(target) + UniqueSuffix());
    fd = calls.CreateExclusive(temp);
    if (fd < 0 && errno != EEXIST && errno != EINTR) return At(target, Reason("create a temporary file"));
  }
  if (fd < 0) return At(target, Because("create a temporary file: every name tried was taken"));
  snake::Result<void> written = WriteAll(fd, bytes, calls);
  if (written) written = SyncFile(fd, calls);
  const snake::Result<void> closing = CloseFile(fd, calls);
  if (written) written = closing;
  if (written) {
    int renamed;
    while ((renamed = calls.Rename(temp, target)) != 0 && errno == EINTR) {
    }
    if (renamed != 0) written = Reason("rename");
  }
  if (!written) {
    calls.Unlink(temp);
    return At(target, written.error());
  }
  // The new name is on the disk only once the folder is; a failure here loses nothing that a
  // crash before the rename would not have.
  calls.SyncFolder(folder);
  return {};
}

snake::Result<void> WriteOutputFile(const fs::path& target, std::string_view bytes, const StopQuery& stopping) {
  FileSystemCalls& calls = OutputFileCalls();
  std::error_code ec;
  fs::path real = target;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    real = fs::canonical(target, ec);
    if (ec) {
      struct stat info {};
      // A link to something with no name of its own (stdout as a pipe): through the link.
      if (::stat(target.c_str(), &info) == 0) return WriteThrough(target, bytes, stopping, calls);
      // A link to a file not made yet: the file it names (the link's own path would have the
      // link replaced, and the file never made).
      const fs::path named = target.parent_path() / fs::read_symlink(target, ec);
      if (!ec) real = fs::weakly_canonical(named, ec);
      if (ec) return At(target, Because("cannot follow the link (" + ec.message() + ")"));
    }
  }
  struct stat info {};
  if (::stat(real.c_str(), &info) != 0) {
    if (errno != ENOENT) return At(real, Reason("look at the file"));
    return ReplaceFile(real, bytes, calls);
  }
  if (S_ISREG(info.st_mode)) return ReplaceFile(real, bytes, calls);
  if (S_ISDIR(info.st_mode)) return At(real, Because("it is a folder"));
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return WriteThrough(real, bytes, stopping, calls);
  return At(real, Because("not a file, a pipe or a device"));
}

}  // namespace snake::engine
