#include "engine/services/PersistentStore.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/DataFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/PrintableText.h"

namespace snake::engine {
namespace fs = std::filesystem;

namespace {
bool Present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string Quoted(const std::string& key) {
  return "\"" + PrintableText(key) + "\"";
}

// What a store file holds: the values kept and the keys dropped for their type. A file refused
// whole is an error instead.
struct StoreText {
  std::map<std::string, int> values;
  std::vector<std::string> dropped;
  std::vector<std::string> outOfLimits;  // keys whose values are refused; the file with them
};

snake::Result<StoreText> ReadStoreText(const std::string& text, const std::string& file,
                                       const std::map<std::string, PersistentStore::IntLimits>& limits) {
  StoreText read;
  nlohmann::json j;
  try {
    j = ParseBoundedJson(text, file);
  } catch (const DataFileError& e) {
    return snake::Error::At(file, e.reason());
  }
  if (!j.is_object()) return snake::Error::At(file, "not an object");
  for (const auto& [key, value] : j.items()) {
    // Only this key is of no use; the others still are.
    if (!value.is_number_integer()) {
      read.dropped.push_back(key);
      continue;
    }
    // An integer no int holds is not a type mistake but a broken file: no level is that high.
    const bool isUnsigned = value.is_number_unsigned();
    const long long wide = isUnsigned ? 0 : value.get<long long>();
    if (isUnsigned ? value.get<unsigned long long>() > INT_MAX : (wide < INT_MIN || wide > INT_MAX)) {
      return snake::Error::At(file, Quoted(key) + " is out of range");
    }
    const int number = isUnsigned ? static_cast<int>(value.get<unsigned long long>()) : static_cast<int>(wide);
    if (auto limit = limits.find(key);
        limit != limits.end() && (number < limit->second.min || number > limit->second.max)) {
      read.outOfLimits.push_back(Quoted(key) + " " + std::to_string(number) + " is outside " +
                                 std::to_string(limit->second.min) + ".." + std::to_string(limit->second.max));
      continue;
    }
    read.values[key] = number;
  }
  return read;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

// A name for a file set aside that no earlier one has: the time, this process and a count.
fs::path AsideName(const fs::path& file, int attempt) {
  fs::path aside = file;
  aside += ".corrupt";
  if (attempt == 0) return aside;
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  aside += std::string(".") + stamp + "." + std::to_string(::getpid()) + "." + std::to_string(attempt);
  return aside;
}
}  // namespace

void PersistentStore::LimitInt(const std::string& key, int min, int max) {
  limits_[key] = {min, max};
}

void PersistentStore::Open(const fs::path& dataDir, Access access) {
  values_.clear();
  lastProblem_.clear();
  reportedWriteFailure_ = false;
  unsaved_ = false;
  file_.clear();
  access_ = access;
  if (dataDir.empty()) return;
  std::error_code ec;
  if (access_ == Access::kReadWrite) {
    fs::create_directories(dataDir, ec);
    if (ec) Report("cannot create the data folder " + PrintableText(dataDir.string()) + " (" + ec.message() + ")");
  }
  file_ = dataDir / kFileName;
  if (access_ == Access::kReadWrite) RemoveLeftTemporaries();
  Load();
}

void PersistentStore::Close() {
  values_.clear();
  file_.clear();
  unsaved_ = false;
}

void PersistentStore::RemoveLeftTemporaries() {
  // A run killed while saving leaves its temporary; nothing else uses these names. Removing a
  // link removes the link, not what it points at.
  const std::string prefix = TemporaryNamePrefix(file_);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(file_.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // Searching at position 0 only makes this a starts-with test.
    if (name.rfind(prefix, 0) == 0 || name == std::string(kFileName) + ".tmp") fs::remove(entry.path(), ec);
  }
}

void PersistentStore::Load() {
  if (!Present(file_)) return;
  const auto text = ReadBoundedFile(file_, kMaxFileBytes, Links::kRefuse);
  if (!text) {
    SetAside("unreadable (" + text.error().reason + ")");
    return;
  }
  snake::Result<StoreText> stored = ReadStoreText(*text, file_.string(), limits_);
  if (!stored) {
    SetAside("corrupt (" + stored.error().reason + ")");
    return;
  }
  StoreText& read = *stored;
  values_ = std::move(read.values);
  if (!read.outOfLimits.empty()) {
    // The file is kept for a look, under another name; what else it held is still good.
    SetAside("corrupt (" + Joined(read.outOfLimits) + ")");
    return;
  }
  if (!read.dropped.empty()) {
    std::vector<std::string> keys;
    for (const std::string& key : read.dropped) keys.push_back(Quoted(key));
    Report("store " + PrintableText(file_.string()) + ": " + Joined(keys) +
           (keys.size() == 1 ? " is not an integer" : " are not integers") + "; dropped, the other values kept");
  }
}

void PersistentStore::SetAside(const std::string& problem) {
  const std::string where = "store " + PrintableText(file_.string()) + " is " + problem;
  if (access_ == Access::kReadOnly) {
    Report(where + "; left as it is; starting from defaults");
    return;
  }
  // Kept for a developer to look at, under a name nothing else has: a rename that would replace
  // a file is refused, and the next name is tried. A rename moves a link or a pipe itself, never
  // what it leads to.
  fs::path aside;
  int renamed = -1;
  for (int attempt = 0; attempt < 16 && renamed != 0; ++attempt) {
    aside = AsideName(file_, attempt);
    renamed = calls_->RenameNoReplace(file_, aside);
    if (renamed != 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (renamed != 0) {
    // Saving now would replace the one copy of what the file held.
    const std::string why = errno == EEXIST ? "every name tried was taken" : std::strerror(errno);
    access_ = Access::kReadOnly;
    Report(where + "; it cannot be moved aside (" + why +
           "), so it is left as it is and progress is kept for this run only; starting from defaults");
    return;
  }
  Report(where + "; moved aside to " + PrintableText(aside.filename().string()) + "; starting from defaults");
}

int PersistentStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PersistentStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  // Returns with unsaved_ still false, which is why Flush gives true for a store that has no file
  // or may not write.
  if (file_.empty() || access_ == Access::kReadOnly) return;
  // The whole map goes out, so a success here also saves values that an earlier failed write left
  // behind.
  unsaved_ = !Write();
}

snake::Result<void> PersistentStore::Flush() {
  if (unsaved_ && !file_.empty()) {
    snake::Result<void> written = Write();
    unsaved_ = !written;
    return written;
  }
  if (unsaved_) return snake::Error::Because(lastProblem_);
  return {};
}

std::optional<int> PersistentStore::SavedInt(const std::string& key) const {
  if (file_.empty()) return std::nullopt;
  const auto text = ReadBoundedFile(file_, kMaxFileBytes, Links::kRefuse);
  if (!text) return std::nullopt;
  const snake::Result<StoreText> read = ReadStoreText(*text, file_.string(), limits_);
  if (!read || !read->outOfLimits.empty()) return std::nullopt;
  auto it = read->values.find(key);
  if (it == read->values.end()) return std::nullopt;
  return it->second;
}

snake::Result<void> PersistentStore::Write() {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values_) j[key] = value;
  const snake::Result<void> written = ReplaceFile(file_, JsonText(j) + "\n", *calls_);
  if (written) return {};
  // Said once on stderr; every later failure still says what failed, for --stats.
  const std::string problem = "cannot save progress to " + PrintableText(file_.string()) + " (" +
                              written.error().reason + "); it is kept for this run only";
  if (!reportedWriteFailure_) {
    reportedWriteFailure_ = true;
    Report(problem);
  } else {
    lastProblem_ = problem;
  }
  return snake::Error::At(file_.string(), problem);
}

void PersistentStore::Report(const std::string& problem) {
  lastProblem_ = problem;
  std::fprintf(stderr, "store: %s\n", problem.c_str());
}

}  // namespace snake::engine
