#include "engine/io/Content.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"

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

namespace {
// Refuses text nested deeper than the bound in one pass over it, before the reader builds
// anything: a file of nothing but brackets would otherwise cost the reader memory in proportion
// to its size before it could be refused.
void CheckNesting(const std::string& text, const std::string& file) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  std::size_t line = 1;
  std::size_t column = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > Content::kMaxDepth) {
        throw SceneFileError(file, "",
                             "nested deeper than " + std::to_string(Content::kMaxDepth) + " levels (line " +
                                 std::to_string(line) + ", column " + std::to_string(column) + ")");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}
}  // namespace

nlohmann::json ParseBoundedJson(const std::string& text, const std::string& file) {
  if (text.size() > Content::kMaxFileBytes) {
    throw SceneFileError(file, "", "file is larger than " + std::to_string(Content::kMaxFileBytes >> 20) + " MiB");
  }
  CheckNesting(text, file);
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors, and numbers too large for a double ("1e400"), which the reader raises as
    // another kind of error.
    std::string what = e.what();
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    throw SceneFileError(file, "", what);
  }
  return parsed;
}

bool ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& text,
                     std::string& error) {
  text.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the file";
    return false;
  }
  // Read in pieces and stop past the bound: the size a file claims is not trusted (a device or
  // a pipe has none, a growing file outgrows it).
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      text.clear();
      error = "file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
      return false;
    }
  }
  if (in.bad()) {
    text.clear();
    error = "cannot read the file";
    return false;
  }
  return true;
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
  auto parsed = std::make_shared<const nlohmann::json>(ParseBoundedJson(text.str(), path));
  json_.emplace(path, parsed);
  return parsed;
}

Template Content::LoadTemplate(const std::string& path, const SceneSettings& settings) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  if (checking_.count(path)) throw ContentPathError(path, "template \"" + path + "\" refers to itself");
  checking_.insert(path);
  try {
    Template t(path, LoadJson(path));
    ValidateTemplate(t, *this, settings);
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
    for (const fs::path& candidate : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content"}) {
      if (fs::is_directory(candidate / "scenes", ec)) return candidate;
    }
  }
  return SNAKE_CONTENT_DIR;
}

}  // namespace engine
