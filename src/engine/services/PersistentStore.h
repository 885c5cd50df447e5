#pragma once
// Integer settings that survive the process: one small JSON file in the data folder. Every write
// replaces the file atomically (temporary file, flush, rename), so a crash at any moment leaves
// the old or the new values. A corrupt or unreadable file is moved aside as *.corrupt, reported
// once on stderr, and play goes on from defaults. Nothing here is ever fatal.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

class PersistentStore {
 public:
  static constexpr const char* kFileName = "progress.json";
  // A store holds a few integers; a larger file is not one, and is never read whole.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  // Reads the store of dataDir. An empty path keeps values in memory only.
  void Open(const std::filesystem::path& dataDir);
  void Close();

  int GetInt(const std::string& key, int defaultValue) const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  // Sets the value and writes the file at once. When the file cannot be written the value is
  // still kept for this run, and the failure is reported once.
  void SetInt(const std::string& key, int value);
  // Writes the file again when the last write failed (the app may be ended at any moment from
  // now on). True when the file holds every value.
  bool Flush();

  const std::filesystem::path& file() const { return file_; }
  // What went wrong last (empty when all is well): for --stats and tests.
  const std::string& lastProblem() const { return lastProblem_; }
  // Test seam: runs between writing the temporary file and renaming it.
  std::function<void()> beforeRenameForTests;

 private:
  void Load();
  bool Write();
  void Report(const std::string& problem);

  std::filesystem::path file_;
  std::map<std::string, int> values_;
  std::string lastProblem_;
  bool reportedWriteFailure_ = false;
  bool unsaved_ = false;  // the file lacks a value that was set
};

}  // namespace engine
