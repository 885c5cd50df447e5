#include "engine/services/PersistentStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/io/DataFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Writes all of text to path and flushes it to the disk. Returns "" or the reason it failed.
std::string WriteDurably(const fs::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      ::close(fd);
      return why;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    return why;
  }
  if (::close(fd) != 0) return std::strerror(errno);
  return "";
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

void PersistentStore::Open(const fs::path& dataDir) {
  values_.clear();
  lastProblem_.clear();
  reportedWriteFailure_ = false;
  unsaved_ = false;
  file_.clear();
  if (dataDir.empty()) return;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) Report("cannot create the data folder " + dataDir.string() + " (" + ec.message() + ")");
  file_ = dataDir / kFileName;
  Load();
}

void PersistentStore::Close() {
  values_.clear();
  file_.clear();
  unsaved_ = false;
}

void PersistentStore::Load() {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::string problem;
  std::string text;
  std::string why;
  if (!ReadBoundedFile(file_, kMaxFileBytes, text, why)) {
    problem = "unreadable (" + why + ")";
  } else {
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
      return;
    } catch (const DataFileError& e) {
      problem = "corrupt (" + e.reason() + ")";
    } catch (const std::exception& e) {
      problem = std::string("corrupt (") + e.what() + ")";
    }
  }
  // Keep the broken file for a developer to look at; never overwrite an earlier one.
  fs::path aside = file_;
  aside += ".corrupt";
  for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) {
    aside = file_;
    aside += ".corrupt." + std::to_string(n);
  }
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
  if (file_.empty()) return;
  unsaved_ = !Write();
}

bool PersistentStore::Flush() {
  if (unsaved_ && !file_.empty()) unsaved_ = !Write();
  return !unsaved_;
}

bool PersistentStore::Write() {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values_) j[key] = value;
  fs::path temp = file_;
  temp += ".tmp";
  std::string why = WriteDurably(temp, j.dump() + "\n");
  if (why.empty() && beforeRenameForTests) beforeRenameForTests();
  if (why.empty()) {
    std::error_code ec;
    fs::rename(temp, file_, ec);
    if (ec) why = ec.message();
    else SyncFolder(file_.parent_path());
  }
  if (!why.empty()) {
    std::error_code ignored;
    fs::remove(temp, ignored);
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
  return true;
}

void PersistentStore::Report(const std::string& problem) {
  lastProblem_ = problem;
  std::fprintf(stderr, "store: %s\n", problem.c_str());
}

}  // namespace engine
