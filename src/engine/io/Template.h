#pragma once
// A template: the parsed description of a prefab file, from which copies are built.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Template {
 public:
  Template() = default;
  Template(std::string path, std::shared_ptr<const nlohmann::json> description)
      : path_(std::move(path)), description_(std::move(description)) {}

  bool empty() const { return !description_; }
  const std::string& path() const { return path_; }
  const nlohmann::json& description() const { return *description_; }

 private:
  std::string path_;
  std::shared_ptr<const nlohmann::json> description_;
};

}  // namespace engine
