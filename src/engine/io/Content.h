#pragma once
// The content folder: scenes, prefabs, levels, materials, shaders, sounds. Paths inside content are
// relative to its root and may not leave it. JSON files are parsed once and kept.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/io/DataFile.h"
#include "engine/io/Template.h"
#include "engine/scene/SceneSettings.h"

namespace snake::engine {

class ComponentRegistry;

// What the files of a content folder may build. Far above any real level, and low enough that a
// hostile file is refused before it runs the builder out of stack or the machine out of memory.
struct BuildLimits {
  // Prefab files instanced inside one another (templates checked while a file that names them is
  // built count too).
  int nesting = 64;
  // Objects inside one another, counted through prefabs and templates: the builder's recursion
  // goes as deep, so this bounds its stack whatever the files hold.
  int depth = 256;
  // Objects and components of one scene, counted as they are built (each counts one).
  std::size_t parts = 1'000'000;
};

class Content {
 public:
  // Files larger than this, or nested deeper, are refused before they are parsed further.
  static constexpr std::uintmax_t kMaxFileBytes = kMaxDataFileBytes;
  static constexpr int kMaxDepth = kMaxDataDepth;

  BuildLimits limits;

  // Marks one level of building inside another for as long as it lives: a prefab or template
  // file, or an object's children. Raises SceneFileError naming `referrer` and `at` when that
  // goes deeper than `limits` allow.
  enum class Level { kFile, kObject };
  class Nesting {
   public:
    Nesting(Content& content, Level level, const std::string& referrer, const std::string& at);
    ~Nesting() { --Count(content_, level_); }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    static int& Count(Content& content, Level level) {
      return level == Level::kFile ? content.fileNesting_ : content.objectDepth_;
    }
    Content& content_;
    Level level_;
  };

  void SetRoot(std::filesystem::path root);
  // Further folders searched after the root, in order (tests lay fixtures over the real content).
  void AddFallbackRoot(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_.path; }
  // Counts SetRoot calls, so a caller can tell whether someone else has moved the content since.
  int rootGeneration() const { return rootGeneration_; }

  // The file a content path names: in the first folder that has it, else in the root. Raises
  // ContentPathError for absolute paths, paths holding a NUL, and paths that climb out of the
  // content folder, by "..", or by a link that points outside it.
  std::filesystem::path Resolve(std::string_view relative, const std::string& referrer = "") const;

  // A JSON file by content path, or by a path outside content when `outsideContent` is set
  // (a --scene given on the command line). Parsed once; errors name file and line.
  std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path, bool outsideContent = false);

  // A prefab file as a template, checked once by building it aside with the types it may name.
  Template LoadTemplate(const std::string& path, const SceneSettings& settings, const ComponentRegistry& types);

  // Drops everything parsed (the files may have changed).
  void ClearCache();

 private:
  struct Folder {
    std::filesystem::path path;       // as given, made absolute
    std::filesystem::path canonical;  // with its links resolved, to tell where a file really lies
  };
  static Folder MakeFolder(std::filesystem::path root);
  static bool Contains(const Folder& folder, const std::filesystem::path& file);

  Folder root_;
  std::vector<Folder> fallbacks_;
  int rootGeneration_ = 0;
  int fileNesting_ = 0;
  int objectDepth_ = 0;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> json_;
  std::map<std::string, Template, std::less<>> templates_;
  std::set<std::string, std::less<>> checking_;
};

// The content folder that holds a file of the given relative path: $SNAKE_ASCENT_CONTENT, the
// folder beside the executable (or one up), the installed one relative to the executable, or the
// source tree's.
std::filesystem::path FindContentRoot(const char* argv0);

}  // namespace snake::engine
