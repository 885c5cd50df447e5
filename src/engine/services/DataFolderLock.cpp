#include "engine/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {
// The process that holds the lock, as it wrote itself into the file; empty when unknown.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return "";
  std::string holder(text, static_cast<std::size_t>(n));
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  return holder.find_first_not_of("0123456789") == std::string::npos ? holder : "";
}
}  // namespace

DataFolderLock::Outcome DataFolderLock::Acquire(const fs::path& folder) {
  Release();
  problem_.clear();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / kFileName;
  // Never through a link, never blocking on a pipe planted in its place.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem_ = "cannot lock the data folder " + folder.string() + " (" +
               (fd < 0 ? std::strerror(errno) : "its lock file is not a regular file") + ")";
    if (fd >= 0) ::close(fd);
    return Outcome::kUnavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    const std::string holder = taken ? HolderOf(fd) : "";
    problem_ = taken ? "the data folder " + folder.string() + " is in use by another run of the game" +
                           (holder.empty() ? "" : " (process " + holder + ")") +
                           "; this run plays on without saving progress or analytics"
                     : "cannot lock the data folder " + folder.string() + " (" + std::strerror(errno) + ")";
    ::close(fd);
    return taken ? Outcome::kTaken : Outcome::kUnavailable;
  }
  // Who holds it, for the message another run gives; a full disk only loses the name.
  const std::string self = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, self.data(), self.size(), 0);
  fd_ = fd;
  return Outcome::kHeld;
}

void DataFolderLock::Release() {
  // Closing, not unlocking: a forked child shares the lock with its parent, and its exit must not
  // take the parent's lock away.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
