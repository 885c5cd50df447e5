#pragma once
// Writing files so that a crash, a full disk or a planted link cannot cost what was there: a file
// is replaced by writing a temporary beside it and renaming it over the old one. The temporary is
// made exclusively under a name of its own, never through a link, and reaches the disk before it
// takes the old file's place. Every write, flush, close and rename is checked.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/Result.h"

namespace snake::engine {

// The file-system calls the writers make (a replacement, an appended log, a file moved aside), in
// one place so that a test can watch their order (the temporary must be flushed before it is
// renamed) or fail one of them, or cut one short. Each returns what its POSIX namesake returns
// and leaves errno set on failure.
class FileSystemCalls {
 public:
  virtual ~FileSystemCalls() = default;
  // open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)
  virtual int CreateExclusive(const std::filesystem::path& path);
  // open(path, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644): a log
  // that is read for its last byte and only ever appended to.
  virtual int OpenForAppend(const std::filesystem::path& path);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Truncate(int fd, off_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // A rename that fails with EEXIST instead of replacing what is at `to`.
  virtual int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual int Unlink(const std::filesystem::path& path);
  // Flushes a folder's entries, so that a rename in it survives a power cut.
  virtual int SyncFolder(const std::filesystem::path& folder);
};

// The real calls.
FileSystemCalls& SystemFileCalls();

// Every temporary made for target starts with this name, in target's folder.
std::string TemporaryNamePrefix(const std::filesystem::path& target);

// Replaces target with bytes: the old file or the new one is there at every moment, and a link
// at target is replaced, never followed. On failure no temporary stays; the error is placed at
// target.
snake::Result<void> ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                                FileSystemCalls& calls = SystemFileCalls());

// Writes all of bytes to fd, again after a write cut short or interrupted.
snake::Result<void> WriteAll(int fd, std::string_view bytes, FileSystemCalls& calls);

// Flushes fd to the disk, again when interrupted, never again after a failure.
snake::Result<void> SyncFile(int fd, FileSystemCalls& calls);

// Closes fd. Interrupted, the descriptor is gone all the same (closing it again could close
// another file's), and what was written is not lost by it: not a failure.
snake::Result<void> CloseFile(int fd, FileSystemCalls& calls);

// Asked while a write waits on a slow reader: true once the run is to stop.
using StopQuery = std::function<bool()>;

// How long a write that waits on a reader sleeps before it looks at the stop again, and how long
// it still waits for the reader to take more once the run is to stop.
constexpr int kWriteWaitStepMilliseconds = 100;
constexpr int kWriteStopGraceMilliseconds = 1000;
// The reason a write gives when it gave up on a reader because the run was to stop.
constexpr std::string_view kStoppedWhileTheReaderWaited = "the run was stopped while the reader took nothing more";

// Writes all of bytes to fd, which may be a pipe or a terminal whose reader is slow or never
// reads: it waits for the reader as long as it takes, looking at `stopping` at least every wait
// step, and once that says stop it waits at most the grace for the reader to take more (which
// restarts the grace). A signal therefore ends the wait whichever thread it reaches. Fails with
// the reason kStoppedWhileTheReaderWaited, or the system's.
snake::Result<void> WriteWaitingForReader(int fd, std::string_view bytes, const StopQuery& stopping = {},
                                          FileSystemCalls& calls = SystemFileCalls());

// Writes an output named on the command line: a file (or a link the user named, to a file) is
// replaced as above; a pipe or a device (/dev/stdout, a FIFO) is written straight through as
// WriteWaitingForReader does, and refused at once when nobody has it open for reading. The error
// is placed at the file written. Every output goes through OutputFileCalls(), which a test may
// swap for its own while it runs the program.
snake::Result<void> WriteOutputFile(const std::filesystem::path& target, std::string_view bytes,
                                    const StopQuery& stopping = {});

// The calls outputs are written with: the real ones unless a ScopedOutputFileCalls is alive.
FileSystemCalls& OutputFileCalls();
class ScopedOutputFileCalls {
 public:
  explicit ScopedOutputFileCalls(FileSystemCalls& calls);
  ~ScopedOutputFileCalls();
  ScopedOutputFileCalls(const ScopedOutputFileCalls&) = delete;
  ScopedOutputFileCalls& operator=(const ScopedOutputFileCalls&) = delete;

 private:
  FileSystemCalls* previous_;
};

}  // namespace snake::engine
