#pragma once
// The data folder belongs to one run at a time. Two runs saving into one folder would each write
// their own progress over the other's, so the stored level could go backwards: the first run
// takes an exclusive lock (flock) on a lock file in the folder and holds it for the whole run. The
// system drops it when the process ends, however it ends, so a killed run never leaves the folder
// locked. The lock file is the folder's own: anything else found at its name (a link, a pipe, a
// file with a second name elsewhere) is left exactly as it is, never truncated or written.

#include <filesystem>
#include <string>

namespace snake::engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "lock";

  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock() { Release(); }

  enum class Outcome {
    kHeld,       // this run owns the folder (made when it was missing)
    kTaken,      // another run holds it; problem() names the folder and that run
    kUnusable,   // the folder cannot be made or written (a file in its way, a read-only or
                 // full disk): nothing can be saved there
    kUnguarded,  // something other than a lock file of the folder's own is at its name: it is
                 // left alone, and nothing stops a second run saving over this one's progress
  };
  Outcome Acquire(const std::filesystem::path& folder);
  void Release();
  // No folder at all this run: forgets any earlier problem and keeps `why` as the problem.
  void GoWithout(std::string why);
  bool held() const { return fd_ >= 0; }
  // What stands in the way, for stderr and --stats; empty when held.
  const std::string& problem() const { return problem_; }

 private:
  Outcome Unusable(const std::filesystem::path& folder, const std::string& why);
  int fd_ = -1;
  std::string problem_;
};

}  // namespace snake::engine
