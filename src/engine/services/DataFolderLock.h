#pragma once
// The data folder belongs to one run at a time. Two runs saving into one folder would each write
// their own progress over the other's, so the stored level could go backwards: the first run
// takes an exclusive lock (flock) on a lock file in the folder and holds it for the whole run. The
// system drops it when the process ends, however it ends, so a killed run never leaves the folder
// locked.

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "lock";

  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock() { Release(); }

  enum class Outcome {
    kHeld,          // this run owns the folder (made when it was missing)
    kTaken,         // another run holds it; problem() names the folder and that run
    kUnavailable,   // no lock file can be made there (a read-only folder, say): nothing can be
                    // saved there by anyone, and saving reports that on its own
  };
  Outcome Acquire(const std::filesystem::path& folder);
  void Release();
  bool held() const { return fd_ >= 0; }
  // What stands in the way, for stderr and --stats; empty when held.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  std::string problem_;
};

}  // namespace engine
