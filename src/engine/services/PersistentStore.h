#pragma once
// Integer settings that survive the process: one small JSON file in the data folder. Every write
// replaces the file atomically (a temporary of its own name, flushed, then renamed), so a crash at
// any moment leaves the old or the new values, and a link planted in the folder is replaced,
// never written through. Only a regular file is read. The store keeps what it can: a key whose
// value is not an integer is dropped alone and reported; a file that cannot be read whole (corrupt
// text, a pipe, a link, a folder) or that holds a value no caller can use (outside its limits) is
// moved aside under a name no other file has, reported once on stderr, and play goes on from
// defaults. A file that cannot be moved aside is never written over: the run keeps its values in
// memory only. Nothing here is ever fatal.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "common/Result.h"
#include "engine/io/FileWriting.h"

namespace snake::engine {

class PersistentStore {
 public:
  static constexpr const char* kFileName = "progress.json";
  // A store holds a few integers; a larger file is not one, and is never read whole.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  enum class Access {
    kReadWrite,
    // The folder cannot be saved in (another run owns it, or it is read-only): read what is
    // saved, change nothing on disk (not even a corrupt file, which is the owner's to set aside),
    // keep new values for this run only.
    kReadOnly,
  };

  struct IntLimits {
    int min;
    int max;
  };
  // The values a key may hold, kept across Open: a stored value outside them makes the file
  // corrupt (the level of a game that starts at 1, say). Keys without limits take any integer.
  void LimitInt(const std::string& key, int min, int max);
  // Every key takes any integer again (a new run sets its own bounds).
  void ForgetLimits() { limits_.clear(); }

  // Reads the store of dataDir. An empty path keeps values in memory only. With kReadWrite, the
  // temporaries of earlier runs that died while saving are removed.
  void Open(const std::filesystem::path& dataDir, Access access = Access::kReadWrite);
  void Close();

  int GetInt(const std::string& key, int defaultValue) const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  // Sets the value and writes the file at once. When the file cannot be written the value is
  // still kept for this run, and the failure is reported once.
  void SetInt(const std::string& key, int value);
  // Writes the file again when the last write failed (the app may be ended at any moment from
  // now on). Succeeds when the file holds every value (always, for a store that may not write),
  // else fails with the problem, reported already.
  snake::Result<void> Flush();

  // The value the file on disk holds for key, read back now (not the one in memory): none when
  // there is no file, it cannot be read, or the key is missing, of another type or out of limits.
  std::optional<int> SavedInt(const std::string& key) const;

  const std::filesystem::path& file() const { return file_; }
  // What went wrong last (empty when all is well): for --stats and tests.
  const std::string& lastProblem() const { return lastProblem_; }
  // Test seam: the file-system calls saving makes (not owned; the real ones by default).
  void UseFileCalls(FileSystemCalls& calls) { calls_ = &calls; }

 private:
  void Load();
  void SetAside(const std::string& problem);
  void RemoveLeftTemporaries();
  snake::Result<void> Write();
  void Report(const std::string& problem);

  std::filesystem::path file_;
  Access access_ = Access::kReadWrite;
  std::map<std::string, int> values_;
  std::map<std::string, IntLimits> limits_;
  std::string lastProblem_;
  bool reportedWriteFailure_ = false;
  bool unsaved_ = false;  // the file lacks a value that was set
  FileSystemCalls* calls_ = &SystemFileCalls();
};

}  // namespace snake::engine
