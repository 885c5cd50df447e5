#include "engine/io/Content.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/io/DataFile.h"
#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"

#ifndef SNAKE_INSTALLED_CONTENT
#define SNAKE_INSTALLED_CONTENT "../share/snake-ascent/content"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path Normalised(fs::path root) {
  fs::path p = fs::absolute(std::move(root)).lexically_normal();
  if (!p.has_filename()) p = p.parent_path();  // no trailing separator
  return p;
}
}  // namespace

void Content::SetRoot(fs::path root) {
  root_ = Normalised(std::move(root));
  fallbacks_.clear();
  ++rootGeneration_;
  ClearCache();
}

void Content::AddFallbackRoot(fs::path root) {
  fallbacks_.push_back(Normalised(std::move(root)));
  ClearCache();
}

fs::path Content::Resolve(std::string_view relative, const std::string& referrer) const {
  const fs::path rel(relative);
  const std::string who = referrer.empty() ? std::string(relative) : referrer;
  if (relative.empty()) throw ContentPathError(who, "empty content path");
  if (rel.is_absolute() || rel.has_root_name()) {
    throw ContentPathError(who, "content path \"" + std::string(relative) + "\" must be relative to the content folder");
  }
  const fs::path full = (root_ / rel).lexically_normal();
  const auto [rootEnd, fullIt] = std::mismatch(root_.begin(), root_.end(), full.begin(), full.end());
  if (rootEnd != root_.end()) {
    throw ContentPathError(who, "content path \"" + std::string(relative) + "\" leaves the content folder");
  }
  std::error_code ec;
  if (!fallbacks_.empty() && !fs::exists(full, ec)) {
    for (const fs::path& other : fallbacks_) {
      const fs::path candidate = (other / rel).lexically_normal();
      if (fs::exists(candidate, ec)) return candidate;
    }
  }
  return full;
}

std::shared_ptr<const nlohmann::json> Content::LoadJson(const std::string& path, bool outsideContent) {
  if (auto it = json_.find(path); it != json_.end()) return it->second;
  const fs::path file = outsideContent ? fs::path(path) : Resolve(path);
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) throw ContentPathError(path, "cannot read \"" + path + "\" (" + ec.message() + ")");
  if (size > kMaxFileBytes) {
    throw SceneFileError(path, "", "file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentPathError(path, "cannot open \"" + path + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  std::shared_ptr<const nlohmann::json> parsed;
  try {
    parsed = std::make_shared<const nlohmann::json>(ParseBoundedJson(text.str(), path));
  } catch (const DataFileError& e) {
    throw SceneFileError(path, "", e.reason());
  }
  json_.emplace(path, parsed);
  return parsed;
}

Template Content::LoadTemplate(const std::string& path, const SceneSettings& settings,
                              const ComponentRegistry& types) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  if (checking_.count(path)) throw ContentPathError(path, "template \"" + path + "\" refers to itself");
  checking_.insert(path);
  try {
    Template t(path, LoadJson(path), *this, types);
    ValidateTemplate(t, settings);
    checking_.erase(path);
    templates_.emplace(path, t);
    return t;
  } catch (...) {
    checking_.erase(path);
    throw;
  }
}

void Content::ClearCache() {
  json_.clear();
  templates_.clear();
}

fs::path FindContentRoot(const char* argv0) {
  if (const char* env = std::getenv("SNAKE_ASCENT_CONTENT"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  if (!exe.empty()) {
    // Beside the program, one folder up (a build folder in the source tree), or where an install
    // put it relative to the program.
    for (const fs::path& candidate : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content",
                                      (exe.parent_path() / SNAKE_INSTALLED_CONTENT).lexically_normal()}) {
      if (fs::is_directory(candidate / "scenes", ec)) return candidate;
    }
  }
  return SNAKE_CONTENT_DIR;
}

}  // namespace engine
