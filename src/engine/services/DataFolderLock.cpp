#include "engine/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/io/PrintableText.h"

namespace snake::engine {
namespace fs = std::filesystem;

namespace {
// The holder's process id is written padded to this width, so that writing it over an earlier
// holder's never needs the file truncated.
constexpr std::size_t kHolderWidth = 16;

// The process that holds the lock, as it wrote itself into the file; empty when unknown.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return "";
  std::string holder(text, static_cast<std::size_t>(n));
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  return holder.find_first_not_of("0123456789") == std::string::npos ? holder : "";
}

const char* KindOf(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) return "a link";
  if (S_ISFIFO(info.st_mode)) return "a named pipe";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  if (!S_ISREG(info.st_mode)) return "a device";
  return "a file with another name elsewhere (a hard link)";
}

bool OwnLockFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

// Opens the lock file without following a link, blocking on a pipe or changing what is there.
// -1 with errno set when it cannot; `found` says what is there when that is the reason.
int OpenLockFile(const fs::path& file, bool& created, struct stat& found) {
  created = false;
  const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  for (;;) {
    int fd = ::open(file.c_str(), flags | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      created = true;
      return fd;
    }
    if (errno == EINTR) continue;
    if (errno != EEXIST) return -1;
    // Looked at before it is opened, so that a device or a pipe is never opened at all.
    if (::lstat(file.c_str(), &found) != 0) {
      if (errno == ENOENT) continue;  // removed in between: make it
      return -1;
    }
    if (!OwnLockFile(found)) {
      errno = EPERM;
      return -1;
    }
    fd = ::open(file.c_str(), flags);
    if (fd < 0 && errno == EINTR) continue;
    if (fd < 0 && errno == ENOENT) continue;
    return fd;
  }
}
}  // namespace

DataFolderLock::Outcome DataFolderLock::Unusable(const fs::path& folder, const std::string& why) {
  problem_ = "cannot save in the data folder " + PrintableText(folder.string()) + " (" + why +
             "); this run plays on without saving progress or analytics";
  return Outcome::kUnusable;
}

DataFolderLock::Outcome DataFolderLock::Acquire(const fs::path& folder) {
  Release();
  problem_.clear();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Unusable(folder, ec.message());
  const fs::path file = folder / kFileName;
  bool created = false;
  struct stat found {};
  const int fd = OpenLockFile(file, created, found);
  if (fd < 0 && errno == ELOOP) found.st_mode = S_IFLNK;
  if (fd < 0 && (errno == EPERM || errno == ELOOP)) {
    problem_ = "the data folder " + PrintableText(folder.string()) + " has " + KindOf(found) + " where its " +
               kFileName + " file should be; it is left alone, and a second run of the game started now " +
               "could save over this one's progress";
    return Outcome::kUnguarded;
  }
  if (fd < 0) return Unusable(folder, std::strerror(errno));
  // Checked again once open: a file swapped in between, or given a second name, is not ours.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !OwnLockFile(info) ||
      (!created && (info.st_ino != found.st_ino || info.st_dev != found.st_dev))) {
    ::close(fd);
    problem_ = "the data folder " + PrintableText(folder.string()) + " has " + KindOf(info) + " where its " +
               kFileName + " file should be; it is left alone, and a second run of the game started now " +
               "could save over this one's progress";
    return Outcome::kUnguarded;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    const std::string holder = taken ? HolderOf(fd) : "";
    const std::string why = std::strerror(errno);
    ::close(fd);
    if (!taken) return Unusable(folder, "cannot lock it: " + why);
    problem_ = "the data folder " + PrintableText(folder.string()) + " is in use by another run of the game" +
               (holder.empty() ? "" : " (process " + holder + ")") +
               "; this run plays on without saving progress or analytics";
    return Outcome::kTaken;
  }
  // Who holds it, for the message another run gives. Written over an earlier holder's (always
  // shorter than the padded width); a file of more than that is left as it is.
  std::string self = std::to_string(::getpid());
  self.resize(kHolderWidth - 1, ' ');
  self += '\n';
  if (created || static_cast<std::size_t>(info.st_size) <= kHolderWidth) {
    const ssize_t n = ::pwrite(fd, self.data(), self.size(), 0);
    if (n != static_cast<ssize_t>(self.size())) {
      // A disk with no room for sixteen bytes has none for progress either.
      const std::string why = n < 0 ? std::strerror(errno) : "the disk took only part of it";
      ::close(fd);
      return Unusable(folder, "cannot write its lock file: " + why);
    }
  }
  fd_ = fd;
  return Outcome::kHeld;
}

void DataFolderLock::GoWithout(std::string why) {
  Release();
  problem_ = std::move(why);
}

void DataFolderLock::Release() {
  // Closing, not unlocking: a forked child shares the lock with its parent, and its exit must not
  // take the parent's lock away.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace snake::engine
