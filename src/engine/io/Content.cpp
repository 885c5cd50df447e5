/*
 * Turns content paths into files inside the content folders, and keeps the parsed JSON and checked
 * templates made from them. LoadTemplate goes through LoadJson, which goes through Resolve, and
 * checking a template can lead back into LoadTemplate for the ones it names. Both caches are keyed
 * by the path as written, so changing the folders empties them. SetRoot also drops the fallback
 * folders, so it has to come before AddFallbackRoot.
 */
#include "engine/io/Content.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/io/DataFile.h"
#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"

#ifndef SNAKE_INSTALLED_CONTENT
// Relative to the program's folder: a program in /usr/bin gives /usr/share/snake-ascent/content.
#define SNAKE_INSTALLED_CONTENT "../share/snake-ascent/content"
#endif

namespace snake::engine {
namespace fs = std::filesystem;

namespace {
fs::path Normalised(fs::path root) {
  fs::path p = fs::absolute(std::move(root)).lexically_normal();
  // A trailing separator leaves an empty last element, which would match no file's path in
  // StartsWith.
  if (!p.has_filename()) p = p.parent_path();  // no trailing separator
  return p;
}

// Compares whole path elements, so "/a/content2" does not count as inside "/a/content".
bool StartsWith(const fs::path& path, const fs::path& prefix) {
  return std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end()).first == prefix.end();
}
}  // namespace

Content::Nesting::Nesting(Content& content, Level level, const std::string& referrer, const std::string& at)
    : content_(content), level_(level) {
  const bool file = level == Level::kFile;
  const int limit = file ? content_.limits.nesting : content_.limits.depth;
  if (Count(content_, level) >= limit) {
    throw SceneFileError(referrer, at,
                         std::string(file ? "prefabs" : "objects") + " nested more than " + std::to_string(limit) +
                             " deep" + (file ? "" : " (through prefabs and templates too)"));
  }
  // Counted only after the check, since a constructor that throws gets no destructor call to count
  // back down. With a limit of 64, the 65th level raises.
  ++Count(content_, level);
}

Content::Folder Content::MakeFolder(fs::path root) {
  Folder folder;
  folder.path = Normalised(std::move(root));
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists, so a folder that is not there yet
  // still gets a path.
  folder.canonical = fs::weakly_canonical(folder.path, ec);
  if (ec) folder.canonical = folder.path;
  return folder;
}

bool Content::Contains(const Folder& folder, const fs::path& file) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(file, ec);
  return !ec && StartsWith(real, folder.canonical);
}

void Content::SetRoot(fs::path root) {
  root_ = MakeFolder(std::move(root));
  fallbacks_.clear();
  ++rootGeneration_;
  ClearCache();
}

void Content::AddFallbackRoot(fs::path root) {
  fallbacks_.push_back(MakeFolder(std::move(root)));
  ClearCache();
}

fs::path Content::Resolve(std::string_view relative, const std::string& referrer) const {
  const std::string who = referrer.empty() ? std::string(relative) : referrer;
  const std::string quoted = "content path \"" + std::string(relative) + "\"";
  if (relative.empty()) throw ContentPathError(who, "empty content path");
  // The operating system would read the path only up to the NUL: another file than the one named.
  if (relative.find('\0') != std::string_view::npos) throw ContentPathError(who, quoted + " holds a NUL character");
  const fs::path rel(relative);
  if (rel.is_absolute() || rel.has_root_name()) {
    throw ContentPathError(who, quoted + " must be relative to the content folder");
  }
  // Collapses ".." before the prefix check: with root "/c", "a/../../x" becomes "/x" and is
  // refused.
  const fs::path full = (root_.path / rel).lexically_normal();
  if (!StartsWith(full, root_.path)) throw ContentPathError(who, quoted + " leaves the content folder");
  const Folder* home = &root_;
  fs::path found = full;
  std::error_code ec;
  if (!fallbacks_.empty() && !fs::exists(full, ec)) {
    for (const Folder& other : fallbacks_) {
      // "../content/a" stays inside a root named "content" yet climbs out of a fallback with
      // another name. The Contains check below catches that, because it tests against the folder
      // the file was found in.
      const fs::path candidate = (other.path / rel).lexically_normal();
      if (fs::exists(candidate, ec)) {
        home = &other;
        found = candidate;
        break;
      }
    }
  }
  // A link may point anywhere; what it leads to must still lie in the folder the file was found in.
  if (!Contains(*home, found)) throw ContentPathError(who, quoted + " leads out of the content folder through a link");
  return found;
}

std::shared_ptr<const nlohmann::json> Content::LoadJson(const std::string& path, bool outsideContent) {
  if (auto it = json_.find(path); it != json_.end()) return it->second;
  const fs::path file = outsideContent ? fs::path(path) : Resolve(path);
  const auto text = ReadBoundedFile(file, kMaxFileBytes);
  if (!text) {
    // A file too large is a bad file; one that cannot be read is a bad path to it.
    if (text.error().kind == ReadFailure::kTooLarge) throw SceneFileError(path, "", text.error().reason);
    throw ContentPathError(path, "cannot read \"" + path + "\" (" + text.error().reason + ")");
  }
  std::shared_ptr<const nlohmann::json> parsed;
  try {
    parsed = std::make_shared<const nlohmann::json>(ParseBoundedJson(*text, path));
  } catch (const DataFileError& e) {
    throw SceneFileError(path, "", e.reason());
  }
  // Reached only after a good parse, so a file that failed is read again on the next request.
  json_.emplace(path, parsed);
  return parsed;
}

Template Content::LoadTemplate(const std::string& path, const SceneSettings& settings, const ComponentRegistry& types) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  // checking_ holds the paths whose check is still running, so meeting one again means a cycle,
  // such as A naming B and B naming A.
  if (checking_.count(path)) throw ContentPathError(path, "template \"" + path + "\" refers to itself");
  checking_.insert(path);
  try {
    Template t(path, LoadJson(path), *this, types);
    {
      const Nesting nested(*this, Level::kFile, path, "");
      ValidateTemplate(t, settings);
    }
    checking_.erase(path);
    templates_.emplace(path, t);
    return t;
  } catch (...) {
    // Also removed on failure, or the next attempt would be reported as a template that refers to
    // itself.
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
  // Linux's link to the running program; argv0 stands in when it cannot be read.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  if (!exe.empty()) {
    // Beside the program, one folder up (a build folder in the source tree), or where an install
    // put it relative to the program.
    for (const fs::path& candidate : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content",
                                      (exe.parent_path() / SNAKE_INSTALLED_CONTENT).lexically_normal()}) {
      // A candidate counts only if it holds a "scenes" folder, so an unrelated folder called
      // "content" is passed over.
      if (fs::is_directory(candidate / "scenes", ec)) return candidate;
    }
  }
  return SNAKE_CONTENT_DIR;
}

}  // namespace snake::engine
