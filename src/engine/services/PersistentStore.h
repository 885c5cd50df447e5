#pragma once
// Integer settings that survive the process: one small JSON file in the data folder. Every write
// replaces the file atomically (a temporary of its own name, flushed, then renamed), so a crash at
// any moment leaves the old or the new values, and a link planted in the folder is replaced,
// never written through. Only a regular file is read; anything else in its place (corrupt text,
// a pipe, a link, a folder) is moved aside as *.corrupt, reported once on stderr, and play goes
// on from defaults. Nothing here is ever fatal.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/io/FileWriting.h"

namespace engine {

class PersistentStore {
 public:
  static constexpr const char* kFileName = "progress.json";
  // A store holds a few integers; a larger file is not one, and is never read whole.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  enum class Access {
    kReadWrite,
    // Another run owns the folder: read what it saved, change nothing on disk (not even a
    // corrupt file, which is the owner's to set aside), keep new values for this run only.
    kReadOnly,
  };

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
  // now on). True when the file holds every value (always, for a store that may not write).
  bool Flush();

  const std::filesystem::path& file() const { return file_; }
  // What went wrong last (empty when all is well): for --stats and tests.
  const std::string& lastProblem() const { return lastProblem_; }
  // Test seam: the file-system calls saving makes (not owned; the real ones by default).
  void UseFileCalls(FileSystemCalls& calls) { calls_ = &calls; }

 private:
  void Load();
  void SetAside(const std::string& problem);
  void RemoveLeftTemporaries();
  bool Write();
  void Report(const std::string& problem);

  std::filesystem::path file_;
  Access access_ = Access::kReadWrite;
  std::map<std::string, int> values_;
  std::string lastProblem_;
  bool reportedWriteFailure_ = false;
  bool unsaved_ = false;  // the file lacks a value that was set
  FileSystemCalls* calls_ = &SystemFileCalls();
};

}  // namespace engine
