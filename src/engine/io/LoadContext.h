#pragma once
// What a field codec may use while a scene or template is built: the scene settings (layer
// names), the content library (templates, assets), the registry of types the files may name, and
// deferred references, which resolve once the whole tree exists.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneSettings.h"

namespace snake::engine {

class ComponentRegistry;
class Content;
class SceneObject;
class Transform;

class LoadContext {
 public:
  // assign returns "" on success, else the reason the object does not fit ("has no RigidBody").
  using Assign = std::function<std::string(SceneObject* target)>;

  LoadContext(const SceneSettings& settings, Content& content, const ComponentRegistry& types)
      : settings_(settings), content_(content), types_(types) {}

  const SceneSettings& settings() const { return settings_; }
  Content& content() const { return content_; }
  const ComponentRegistry& types() const { return types_; }

  // A reference by path: from the scene root, or from the template root inside a template.
  // null in the file means "no reference" and never comes here.
  void DeferReference(std::string path, Assign assign);

  // The loader's side.
  struct Pending {
    std::string path;
    Assign assign;
    Transform* scopeRoot;  // nullptr: from the scene root
    std::string file;
    std::string jsonPath;
  };
  void SetPlace(Transform* scopeRoot, std::string file, std::string jsonPath) {
    scopeRoot_ = scopeRoot;
    file_ = std::move(file);
    jsonPath_ = std::move(jsonPath);
  }
  std::vector<Pending>& pending() { return pending_; }

 private:
  const SceneSettings& settings_;
  Content& content_;
  const ComponentRegistry& types_;
  std::vector<Pending> pending_;
  Transform* scopeRoot_ = nullptr;
  std::string file_;
  std::string jsonPath_;
};

}  // namespace snake::engine
