#pragma once
// The real file-system calls of a writer, with chosen ones failed, interrupted or cut short:
//
//   FailingFileCalls calls({{Call::kWrite, 1, FileFault::kHalf}, {Call::kWrite, 2, ENOSPC}});
//
// makes the first write take only half of what it is given and the second fail with ENOSPC. An
// interrupted close (EINTR) closes the file first, as Linux does; a failed one too (EIO). The
// table of WriteFaultCases() is every step a file replacement takes, failed each way it can be.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "engine/io/FileWriting.h"

namespace snake::testing_support {

enum class Call { kCreate, kOpenForAppend, kWrite, kTruncate, kSync, kClose, kRename, kRenameNoReplace };

struct FileFault {
  static constexpr int kHalf = -1;  // as error: the write takes half of what it is given
  Call call;
  int nth;    // which call of that kind, from 1
  int error;  // the errno it fails with, or kHalf
};

class FailingFileCalls : public engine::FileSystemCalls {
 public:
  explicit FailingFileCalls(std::vector<FileFault> faults = {}) : faults_(std::move(faults)) {}

  int made(Call call) const {
    auto it = made_.find(call);
    return it == made_.end() ? 0 : it->second;
  }

  int CreateExclusive(const std::filesystem::path& path) override {
    if (const int e = Fault(Call::kCreate)) return Fail(e);
    return FileSystemCalls::CreateExclusive(path);
  }
  int OpenForAppend(const std::filesystem::path& path) override {
    if (const int e = Fault(Call::kOpenForAppend)) return Fail(e);
    return FileSystemCalls::OpenForAppend(path);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    const int e = Fault(Call::kWrite);
    if (e == FileFault::kHalf) return FileSystemCalls::Write(fd, data, size / 2);
    if (e) return Fail(e);
    return FileSystemCalls::Write(fd, data, size);
  }
  int Truncate(int fd, off_t size) override {
    if (const int e = Fault(Call::kTruncate)) return Fail(e);
    return FileSystemCalls::Truncate(fd, size);
  }
  int Sync(int fd) override {
    if (const int e = Fault(Call::kSync)) return Fail(e);
    return FileSystemCalls::Sync(fd);
  }
  int Close(int fd) override {
    const int e = Fault(Call::kClose);
    const int result = FileSystemCalls::Close(fd);
    return e ? Fail(e) : result;
  }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (const int e = Fault(Call::kRename)) return Fail(e);
    return FileSystemCalls::Rename(from, to);
  }
  int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (const int e = Fault(Call::kRenameNoReplace)) return Fail(e);
    return FileSystemCalls::RenameNoReplace(from, to);
  }

 private:
  // The fault for this call (counting it), or 0.
  int Fault(Call call) {
    const int nth = ++made_[call];
    for (const FileFault& f : faults_) {
      if (f.call == call && f.nth == nth) return f.error;
    }
    return 0;
  }
  static int Fail(int error) {
    errno = error;
    return -1;
  }

  std::vector<FileFault> faults_;
  std::map<Call, int> made_;
};

// A step of a file replacement failed one way, and what the writer must make of it.
struct WriteFaultCase {
  const char* name;
  std::vector<FileFault> faults;
  const char* reason;  // the start of the reason the write gives; nullptr when it must succeed
};

inline std::vector<WriteFaultCase> WriteFaultCases() {
  return {
      {"CreateInterrupted", {{Call::kCreate, 1, EINTR}}, nullptr},
      {"CreateRefused", {{Call::kCreate, 1, EACCES}}, "create a temporary file: Permission denied"},
      {"CreateOnAReadOnlyDisk", {{Call::kCreate, 1, EROFS}}, "create a temporary file: Read-only file system"},
      {"WriteCutShort", {{Call::kWrite, 1, FileFault::kHalf}}, nullptr},
      {"WriteCutShortThenTheDiskIsFull",
       {{Call::kWrite, 1, FileFault::kHalf}, {Call::kWrite, 2, ENOSPC}},
       "write: No space left on device"},
      {"WriteInterrupted", {{Call::kWrite, 1, EINTR}}, nullptr},
      {"WriteFails", {{Call::kWrite, 1, EIO}}, "write: Input/output error"},
      {"SyncInterrupted", {{Call::kSync, 1, EINTR}}, nullptr},
      // Never flushed again: a second flush would report pages the first lost as written.
      {"SyncFails", {{Call::kSync, 1, EIO}}, "flush to disk: Input/output error"},
      // Never closed again: the descriptor is gone, and may be another file's by now.
      {"CloseInterrupted", {{Call::kClose, 1, EINTR}}, nullptr},
      {"CloseFails", {{Call::kClose, 1, EIO}}, "close: Input/output error"},
      {"RenameInterrupted", {{Call::kRename, 1, EINTR}}, nullptr},
      {"RenameFails", {{Call::kRename, 1, EXDEV}}, "rename: Invalid cross-device link"},
  };
}

}  // namespace snake::testing_support
