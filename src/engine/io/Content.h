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

#include <nlohmann/json.hpp>

#include "engine/io/DataFile.h"
#include "engine/io/Template.h"
#include "engine/scene/SceneSettings.h"

namespace engine {

class ComponentRegistry;

class Content {
 public:
  // Files larger than this, or nested deeper, are refused before they are parsed further.
  static constexpr std::uintmax_t kMaxFileBytes = kMaxDataFileBytes;
  static constexpr int kMaxDepth = kMaxDataDepth;

  void SetRoot(std::filesystem::path root);
  // Further folders searched after the root, in order (tests lay fixtures over the real content).
  void AddFallbackRoot(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }
  // Counts SetRoot calls, so a caller can tell whether someone else has moved the content since.
  int rootGeneration() const { return rootGeneration_; }

  // The file a content path names: in the first folder that has it, else in the root. Raises
  // ContentPathError for absolute paths and paths that climb out of the content folder.
  std::filesystem::path Resolve(std::string_view relative, const std::string& referrer = "") const;

  // A JSON file by content path, or by a path outside content when `outsideContent` is set
  // (a --scene given on the command line). Parsed once; errors name file and line.
  std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path, bool outsideContent = false);

  // A prefab file as a template, checked once by building it aside with the types it may name.
  Template LoadTemplate(const std::string& path, const SceneSettings& settings, const ComponentRegistry& types);

  // Drops everything parsed (the files may have changed).
  void ClearCache();

 private:
  std::filesystem::path root_;
  std::vector<std::filesystem::path> fallbacks_;
  int rootGeneration_ = 0;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> json_;
  std::map<std::string, Template, std::less<>> templates_;
  std::set<std::string, std::less<>> checking_;
};

// The content folder that holds a file of the given relative path: $SNAKE_ASCENT_CONTENT, the
// folder beside the executable (or one up), the installed one relative to the executable, or the
// source tree's.
std::filesystem::path FindContentRoot(const char* argv0);

}  // namespace engine
