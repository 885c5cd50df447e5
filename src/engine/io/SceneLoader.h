#pragma once
// Scene files: settings and a tree of objects, made into a Scene. A bad file is refused with the
// file, the JSON path and the reason, before any of it plays.
//
// {
//   "settings": {"layers": {"8": "Platform"}, "ignoreCollisions": [["Snake", "Snake"]],
//                "queriesHitTriggers": false},
//   "objects": [
//     {"name": "Camera", "tag": "MainCamera", "layer": 0, "active": true,
//      "position": [0, 0, -10], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [{"type": "CameraFollow", "smoothSpeed": 0.125}],
//      "children": [ ... ]},
//     {"prefab": "levels/level01.json", "name": "Level01", "position": [0, 0, 0]}
//   ]
// }
//
// A prefab file holds one object in the same form. Inside it, reference paths start at its root.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Scene.h"

namespace snake::engine {

class ComponentRegistry;
class Content;
class Template;

struct SceneDescription {
  std::string file;  // as named to the loader, for messages
  std::shared_ptr<const nlohmann::json> json;
  SceneSettings settings;
};

// Parses and checks the settings of a scene file. Raises SceneFileError.
SceneDescription LoadSceneDescription(Content& content, const std::string& path, bool outsideContent);
// Checks parsed scene-file text the same way.
SceneDescription MakeSceneDescription(std::shared_ptr<const nlohmann::json> json, const std::string& path);
// Parses scene-file text (bounded as every data file is) and checks it the same way.
SceneDescription ParseSceneDescription(const std::string& text, const std::string& path);
// Makes the scene, its sequences waiting on `time` and its faults reported to `faults`. Raises
// SceneFileError; nothing of a refused scene stays.
std::unique_ptr<Scene> BuildScene(const SceneDescription& description, Content& content, const ComponentRegistry& types,
                                  const Time& time, AuthoringFaultReports& faults);
// Reads a file's settings block.
SceneSettings ParseSceneSettings(const nlohmann::json& settings, const std::string& file);

// Builds a copy of a template under `parent` (nullptr: scene root), with references resolved
// from the template's root. Raises SceneFileError.
SceneObject& BuildTemplate(Scene& scene, const Template& source, Transform* parent);
// Builds a template aside, in a scene of its own, to find its faults. Raises SceneFileError.
void ValidateTemplate(const Template& source, const SceneSettings& settings);

}  // namespace snake::engine
