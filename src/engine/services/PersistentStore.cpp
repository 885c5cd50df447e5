#include "engine/services/PersistentStore.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/io/DataFile.h"
#include "engine/io/JsonText.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
bool Present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}
}  // namespace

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
    if (ec) Report("cannot create the data folder " + dataDir.string() + " (" + ec.message() + ")");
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
    if (name.rfind(prefix, 0) == 0 || name == std::string(kFileName) + ".tmp") fs::remove(entry.path(), ec);
  }
}

void PersistentStore::Load() {
  if (!Present(file_)) return;
  std::string text;
  std::string why;
  if (ReadBoundedFile(file_, kMaxFileBytes, text, why, Links::kRefuse) != ReadOutcome::kRead) {
    SetAside("unreadable (" + why + ")");
    return;
  }
  try {
    const auto j = ParseBoundedJson(text, file_.string());
    if (!j.is_object()) throw std::runtime_error("not an object");
    std::map<std::string, int> read;
    for (const auto& [key, value] : j.items()) {
      if (!value.is_number_integer()) throw std::runtime_error("\"" + key + "\" is not an integer");
      const auto wide = value.get<long long>();
      if (wide < INT32_MIN || wide > INT32_MAX) throw std::runtime_error("\"" + key + "\" is out of range");
      read[key] = static_cast<int>(wide);
    }
    values_ = std::move(read);
  } catch (const DataFileError& e) {
    SetAside("corrupt (" + e.reason() + ")");
  } catch (const std::exception& e) {
    SetAside(std::string("corrupt (") + e.what() + ")");
  }
}

void PersistentStore::SetAside(const std::string& problem) {
  if (access_ == Access::kReadOnly) {
    Report("store " + file_.string() + " is " + problem + "; left as it is; starting from defaults");
    return;
  }
  // Keep the broken file for a developer to look at; never overwrite an earlier one. A rename
  // moves a link or a pipe itself, never what it leads to.
  fs::path aside = file_;
  aside += ".corrupt";
  for (int n = 1; Present(aside) && n < 1000; ++n) {
    aside = file_;
    aside += ".corrupt." + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(file_, aside, ec);
  Report("store " + file_.string() + " is " + problem + "; moved aside to " + aside.filename().string() +
         (ec ? " failed (" + ec.message() + ")" : "") + "; starting from defaults");
}

int PersistentStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PersistentStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  if (file_.empty() || access_ == Access::kReadOnly) return;
  unsaved_ = !Write();
}

bool PersistentStore::Flush() {
  if (unsaved_ && !file_.empty()) unsaved_ = !Write();
  return !unsaved_;
}

bool PersistentStore::Write() {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values_) j[key] = value;
  const std::string why = ReplaceFile(file_, JsonText(j) + "\n", *calls_);
  if (why.empty()) return true;
  // Said once on stderr; every later failure still says what failed, for --stats.
  const std::string problem =
      "cannot save progress to " + file_.string() + " (" + why + "); it is kept for this run only";
  if (!reportedWriteFailure_) {
    reportedWriteFailure_ = true;
    Report(problem);
  } else {
    lastProblem_ = problem;
  }
  return false;
}

void PersistentStore::Report(const std::string& problem) {
  lastProblem_ = problem;
  std::fprintf(stderr, "store: %s\n", problem.c_str());
}

}  // namespace engine
