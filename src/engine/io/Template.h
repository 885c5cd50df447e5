#pragma once
// A template: the parsed description of a prefab file, from which copies are built. It keeps the
// content library it came from and the types it was checked against, so a copy can be made from
// it alone.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace snake::engine {

class ComponentRegistry;
class Content;
class Scene;
class SceneObject;

class Template {
 public:
  Template() = default;
  Template(std::string path, std::shared_ptr<const nlohmann::json> description, Content& content,
           const ComponentRegistry& types)
      : path_(std::move(path)), description_(std::move(description)), content_(&content), types_(&types) {}

  bool empty() const { return !description_; }
  const std::string& path() const { return path_; }
  const nlohmann::json& description() const { return *description_; }
  Content& content() const { return *content_; }
  const ComponentRegistry& types() const { return *types_; }

 private:
  std::string path_;
  std::shared_ptr<const nlohmann::json> description_;
  Content* content_ = nullptr;
  const ComponentRegistry* types_ = nullptr;
};

// A copy of the template at its own pose, at the scene root. Raises an AuthoringFault when the
// template is empty or cannot be built.
SceneObject& Instantiate(Scene& scene, const Template& source);

}  // namespace snake::engine
