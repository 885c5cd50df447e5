/*
 * Turns scene and prefab JSON into objects and components in a Scene. A scene file first has its
 * top level and settings checked; BuildScene then hands its objects to a Builder one by one, while
 * BuildTemplate and ValidateTemplate hand over a single prefab root. The Builder walks the tree
 * depth first, opens prefabs as it meets them, and keeps one LoadContext in which fields leave
 * their references. ResolveAll has to follow the last BuildObject, since a reference may name an
 * object built later.
 */
#include "engine/io/SceneLoader.h"

#include <new>
#include <set>
#include <stdexcept>

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Content.h"
#include "engine/io/DataFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/SceneFileError.h"

namespace snake::engine {
namespace {

// Escapes a key for use as one step of a JSON pointer, where "/" separates steps and "~" starts an
// escape: "a/b~c" becomes "a~1b~0c".
std::string Escape(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Stops at the first key outside the allowed set, so a misspelt key is reported at its own place
// instead of being ignored.
void CheckKeys(const Json& j, const std::set<std::string>& allowed, const std::string& file, const std::string& at,
               const char* what) {
  for (const auto& [key, value] : j.items()) {
    if (!allowed.count(key)) throw SceneFileError(file, at + "/" + Escape(key), std::string("unknown key in ") + what);
  }
}

// Names go through the settings, so these must already hold their layer names. Number and
// looked-up name then pass the same range check, which keeps the result usable as a layer index.
int ReadLayer(const Json& v, const SceneSettings& settings, const std::string& file, const std::string& at) {
  int layer = -1;
  if (v.is_number_integer()) layer = v.get<int>();
  else if (v.is_string()) layer = settings.LayerByName(v.get<std::string>());
  else throw SceneFileError(file, at, "expected a layer number or name, found " + JsonKindName(v));
  if (layer < 0 || layer >= kLayerCount) throw SceneFileError(file, at, "unknown layer " + JsonText(v));
  return layer;
}

// Builds objects from their descriptions; references resolve once the whole tree exists.
class Builder {
 public:
  // The count starts from the objects the scene already has, so copies built into a filled scene
  // use up what is left of the limit rather than a fresh one.
  Builder(Scene& scene, Content& content, const ComponentRegistry& types)
      : scene_(scene),
        content_(content),
        types_(types),
        ctx_(scene.settings(), content, types),
        parts_(static_cast<std::size_t>(scene.objectCount())) {}

  // templateRoot: this description is a prefab file's root, which then anchors its references.
  SceneObject& BuildObject(const Json& j, const std::string& file, const std::string& at, Transform* parent,
                           Transform* scope, bool templateRoot) {
    if (!j.is_object()) throw SceneFileError(file, at, "expected an object, found " + JsonKindName(j));
    // An empty stack means no prefab is open, so this object belongs to the outermost file.
    // CountPart blames the place kept here, even when the limit is passed deep inside a prefab.
    if (prefabStack_.empty()) {
      outerFile_ = file;
      outerAt_ = at;
    }
    CheckKeys(j,
              {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "prefab"},
              file, at, "an object");
    SceneObject* object = nullptr;
    Transform* innerScope = scope;
    if (j.contains("prefab")) {
      const Json& p = j["prefab"];
      if (!p.is_string()) throw SceneFileError(file, at + "/prefab", "expected a prefab file path");
      const std::string prefabPath = p.get<std::string>();
      // The stack holds only the prefabs open around this object. Two siblings may therefore name
      // the same file, while a file met again inside itself would recurse without end.
      if (prefabStack_.count(prefabPath)) throw SceneFileError(file, at + "/prefab", "the prefab contains itself");
      std::shared_ptr<const Json> prefab;
      try {
        prefab = content_.LoadJson(prefabPath);
      } catch (const ContentPathError& e) {
        // The path is wrong in the file that names it, so the reason is kept but the place becomes
        // the "prefab" key here.
        throw SceneFileError(file, at + "/prefab", e.reason());
      }
      // A named local, so that it lives until the end of this branch and spans the nested build
      // below.
      const Content::Nesting nested(content_, Content::Level::kFile, file, at + "/prefab");
      prefabStack_.insert(prefabPath);
      // The null scope and the true flag cut the prefab off from the referring file: its root
      // becomes the start of its own reference paths.
      object = &BuildObject(*prefab, prefabPath, "", parent, nullptr, true);
      // A throw skips this line, which does no harm because the Builder is dropped with the failed
      // build.
      prefabStack_.erase(prefabPath);
    } else {
      // Only this branch counts an object. A prefab reference adds none of its own, as the nested
      // call counts the prefab's root.
      CountPart();
      object = &scene_.CreateObject("Object", parent);
      if (templateRoot) innerScope = &object->transform();
    }
    // Runs after the prefab is built, so keys beside "prefab" win and absent keys keep the
    // prefab's values. With position [1, 0, 0] in the prefab and [0, 0, 0] here, the object ends
    // at [0, 0, 0].
    ApplyHeader(*object, j, file, at);
    // Beside a "prefab" key, these components are added to the prefab's root on top of its own,
    // and their references follow the scope of the referring file, not the prefab's.
    if (j.contains("components")) BuildComponents(*object, j["components"], file, at + "/components", innerScope);
    if (j.contains("children")) {
      const Json& children = j["children"];
      if (!children.is_array()) throw SceneFileError(file, at + "/children", "expected a list of objects");
      const Content::Nesting inside(content_, Content::Level::kObject, file, at + "/children");
      for (std::size_t i = 0; i < children.size(); ++i) {
        // Children inherit the scope, so a reference deep in a prefab still starts at that
        // prefab's root and not at its own parent.
        BuildObject(children[i], file, at + "/children/" + std::to_string(i), &object->transform(), innerScope, false);
      }
    }
    return *object;
  }

  // Looks up each deferred reference and hands the object to its assign function, which answers
  // with an empty string or the reason it refuses the target. Either failure is reported at the
  // place saved with the reference, since the walk has long moved on.
  void ResolveAll() {
    for (auto& p : ctx_.pending()) {
      SceneObject* target = Lookup(p.path, p.scopeRoot);
      if (!target) throw SceneFileError(p.file, p.jsonPath, "no object at \"" + p.path + "\"");
      const std::string why = p.assign(target);
      if (!why.empty()) throw SceneFileError(p.file, p.jsonPath, why);
    }
    ctx_.pending().clear();
  }

 private:
  // Sets only what the description names, so a missing key leaves the object as it was. That is
  // what lets the same code serve new objects and the overrides of a prefab.
  void ApplyHeader(SceneObject& object, const Json& j, const std::string& file, const std::string& at) {
    LoadContext& ctx = ctx_;
    // Returns whether the key was there. The codec is chosen by the type of the output variable,
    // and its FieldError gains the file and key here.
    auto read = [&](const char* key, auto& out) {
      if (!j.contains(key)) return false;
      try {
        FieldCodec<std::decay_t<decltype(out)>>::Read(j[key], out, ctx);
      } catch (const FieldError& e) {
        throw SceneFileError(file, at + "/" + key, e.what());
      }
      return true;
    };
    // Shared by name and tag, as v is by position and scale. Each setter runs only if its own read
    // filled the variable, so a value left from the earlier key is not applied.
    std::string text;
    if (read("name", text)) object.SetName(text);
    if (read("tag", text)) object.SetTag(text);
    if (j.contains("layer")) object.SetLayer(ReadLayer(j["layer"], scene_.settings(), file, at + "/layer"));
    bool active = true;
    if (read("active", active)) object.SetActive(active);
    Vec3 v;
    Quat q;
    Transform& t = object.transform();
    if (read("position", v)) t.SetLocalPosition(v);
    if (read("rotation", q)) t.SetLocalRotation(q);
    if (read("scale", v)) t.SetLocalScale(v);
  }

  // Makes the components in list order. Keys are matched against the fields of the registered
  // type, so the type has to be found before the other keys mean anything.
  void BuildComponents(SceneObject& object, const Json& list, const std::string& file, const std::string& at,
                       Transform* scope) {
    if (!list.is_array()) throw SceneFileError(file, at, "expected a list of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string here = at + "/" + std::to_string(i);
      const Json& c = list[i];
      if (!c.is_object()) throw SceneFileError(file, here, "expected a component object");
      if (!c.contains("type") || !c["type"].is_string())
        throw SceneFileError(file, here, "a component needs a \"type\"");
      const std::string typeName = c["type"].get<std::string>();
      const ComponentType* type = types_.Find(typeName);
      if (!type) throw SceneFileError(file, here + "/type", "unknown component type \"" + typeName + "\"");
      CountPart();
      auto component = type->make();
      Component& made = *component;
      // Authored values go in before the component joins its object, as they replace defaults.
      for (const auto& [key, value] : c.items()) {
        if (key == "type") continue;
        const std::string place = here + "/" + Escape(key);
        const FieldInfo* field = type->FindField(key);
        if (!field) throw SceneFileError(file, place, "unknown field \"" + key + "\" in " + typeName);
        // Set before each read, because a codec that defers a reference stores this scope, file
        // and place along with it.
        ctx_.SetPlace(scope, file, place);
        try {
          field->read(made, value, ctx_);
        } catch (const FieldError& e) {
          throw SceneFileError(file, place, "field \"" + key + "\" of " + typeName + ": " + e.what());
        }
      }
      object.AddComponent(std::move(component));
    }
  }

  // Counted before each object or component is made, so a file that multiplies itself through
  // its prefabs is refused long before it takes the memory it asks for.
  // The fault is the object of the outer file whose copies add up to too many, wherever inside
  // its prefabs the count runs over.
  void CountPart() {
    // The limit itself is allowed: with a limit of 3, the third part passes and the fourth is
    // refused.
    if (++parts_ > content_.limits.parts) {
      throw SceneFileError(
          outerFile_, outerAt_,
          "the scene would hold more than " + std::to_string(content_.limits.parts) + " objects and components");
    }
  }

  // Without a scope the path is searched from the scene. With one it is searched from the scope's
  // transform, where "." means the scope's own object. Gives null when nothing is found, which
  // ResolveAll turns into an error.
  SceneObject* Lookup(const std::string& path, Transform* scope) const {
    if (!scope) return scene_.Find(path);
    if (path == ".") return &scope->object();
    Transform* found = scope->Find(path);
    return found ? &found->object() : nullptr;
  }

  Scene& scene_;
  Content& content_;
  const ComponentRegistry& types_;
  LoadContext ctx_;
  std::set<std::string> prefabStack_;
  std::size_t parts_;      // objects and components of the scene, built or already there
  std::string outerFile_;  // the object of the outermost file being built, and where it is
  std::string outerAt_;
};

// A file that asks for more memory than there is is refused like any other bad file, with one
// line, rather than ending the program: by the time this runs, what was built is freed again.
template <class Load>
decltype(auto) RefusingWhatMemoryCannotHold(const std::string& file, Load&& load) {
  // Other errors, SceneFileError among them, pass through unchanged. The decltype(auto) return
  // type hands on a reference as a reference, which BuildTemplate needs to return the built object
  // itself.
  try {
    return load();
  } catch (const std::bad_alloc&) {
    throw SceneFileError(file, "", "not enough memory to load it");
  } catch (const std::length_error&) {
    throw SceneFileError(file, "", "it asks for a size larger than memory can hold");
  }
}

}  // namespace

// Copies the current scope, file and place into the entry, since SetPlace overwrites them for the
// next field while the reference waits for ResolveAll.
void LoadContext::DeferReference(std::string path, Assign assign) {
  pending_.push_back({std::move(path), std::move(assign), scopeRoot_, file_, jsonPath_});
}

// A null value gives the default settings. Layers are read before ignoreCollisions, so that the
// pairs can use names given in the same block.
SceneSettings ParseSceneSettings(const Json& s, const std::string& file) {
  SceneSettings settings;
  if (s.is_null()) return settings;
  const std::string at = "/settings";
  if (!s.is_object()) throw SceneFileError(file, at, "expected an object");
  CheckKeys(s, {"layers", "ignoreCollisions", "queriesHitTriggers"}, file, at, "the settings");
  if (s.contains("layers")) {
    const Json& layers = s["layers"];
    // Serves both forms of "layers". The range check comes first because the index goes straight
    // into layerNames.
    auto setName = [&](int index, const Json& name, const std::string& place) {
      if (index < 0 || index >= kLayerCount) throw SceneFileError(file, place, "layer numbers run from 0 to 31");
      if (!name.is_string()) throw SceneFileError(file, place, "expected a layer name");
      settings.layerNames[static_cast<std::size_t>(index)] = name.get<std::string>();
    };
    if (layers.is_array()) {
      for (std::size_t i = 0; i < layers.size(); ++i) {
        setName(static_cast<int>(i), layers[i], at + "/layers/" + std::to_string(i));
      }
    } else if (layers.is_object()) {
      for (const auto& [key, name] : layers.items()) {
        int index = -1;
        try {
          std::size_t used = 0;
          // stoi stops at the first character that is no digit, so the length used is compared
          // with the key: "8x" uses 1 of 2 characters and becomes -1.
          index = std::stoi(key, &used);
          if (used != key.size()) index = -1;
        } catch (...) {
          // No number at all, or one too large for an int, also becomes -1, and setName refuses it
          // with the key's place.
          index = -1;
        }
        setName(index, name, at + "/layers/" + Escape(key));
      }
    } else {
      throw SceneFileError(file, at + "/layers", "expected a list of names or an object of number: name");
    }
  }
  if (s.contains("ignoreCollisions")) {
    const Json& pairs = s["ignoreCollisions"];
    if (!pairs.is_array()) throw SceneFileError(file, at + "/ignoreCollisions", "expected a list of layer pairs");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string place = at + "/ignoreCollisions/" + std::to_string(i);
      if (!pairs[i].is_array() || pairs[i].size() != 2) throw SceneFileError(file, place, "expected a pair of layers");
      // Both ends are fully checked layers, given by number or name. They may be the same layer,
      // which stops its objects from colliding with each other.
      const int a = ReadLayer(pairs[i][0], settings, file, place + "/0");
      const int b = ReadLayer(pairs[i][1], settings, file, place + "/1");
      settings.SetLayersCollide(a, b, false);
    }
  }
  if (s.contains("queriesHitTriggers")) {
    if (!s["queriesHitTriggers"].is_boolean())
      throw SceneFileError(file, at + "/queriesHitTriggers", "expected true or false");
    settings.queriesHitTriggers = s["queriesHitTriggers"].get<bool>();
  }
  return settings;
}

SceneDescription LoadSceneDescription(Content& content, const std::string& path, bool outsideContent) {
  return RefusingWhatMemoryCannotHold(
      path, [&] { return MakeSceneDescription(content.LoadJson(path, outsideContent), path); });
}

// Checks the top level and settings only; the entries of "objects" are checked when they are
// built. The description shares ownership of the JSON, so BuildScene can read it later.
SceneDescription MakeSceneDescription(std::shared_ptr<const nlohmann::json> json, const std::string& path) {
  SceneDescription d;
  d.file = path;
  d.json = std::move(json);
  const Json& j = *d.json;
  if (!j.is_object()) throw SceneFileError(path, "", "a scene file holds an object with \"settings\" and \"objects\"");
  CheckKeys(j, {"settings", "objects"}, path, "", "the scene");
  if (!j.contains("objects") || !j["objects"].is_array())
    throw SceneFileError(path, "/objects", "expected a list of objects");
  // A file without settings passes a null value, which ParseSceneSettings takes as the defaults.
  d.settings = ParseSceneSettings(j.contains("settings") ? j["settings"] : Json(), path);
  return d;
}

SceneDescription ParseSceneDescription(const std::string& text, const std::string& path) {
  std::shared_ptr<const Json> json;
  try {
    // A parse failure is raised again as SceneFileError, so callers handle one kind of error for
    // bad text and bad content.
    json = std::make_shared<const Json>(ParseBoundedJson(text, path));
  } catch (const DataFileError& e) {
    throw SceneFileError(path, "", e.reason());
  }
  return MakeSceneDescription(std::move(json), path);
}

// The description must have passed MakeSceneDescription, as "objects" is used here without a
// check. On a throw the scene is destroyed by its unique_ptr, so EndBuild is needed only on
// success.
std::unique_ptr<Scene> BuildScene(const SceneDescription& description, Content& content, const ComponentRegistry& types,
                                  const Time& time, AuthoringFaultReports& faults) {
  return RefusingWhatMemoryCannotHold(description.file, [&] {
    auto scene = std::make_unique<Scene>(description.settings, description.file, time, faults, types.systems());
    scene->BeginBuild();
    Builder builder(*scene, content, types);
    const Json& objects = (*description.json)["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // The null scope makes references in the scene file itself start from the scene.
      builder.BuildObject(objects[i], description.file, "/objects/" + std::to_string(i), nullptr, nullptr, false);
    }
    builder.ResolveAll();
    scene->EndBuild();
    return scene;
  });
}

// The scene belongs to the caller and outlives a failed build, so unlike BuildScene this ends the
// build on both paths before the error goes on.
SceneObject& BuildTemplate(Scene& scene, const Template& source, Transform* parent) {
  scene.BeginBuild();
  SceneObject* root = nullptr;
  try {
    // The return type is spelled out because a lambda would otherwise deduce a plain SceneObject
    // and try to return a copy.
    root = &RefusingWhatMemoryCannotHold(source.path(), [&]() -> SceneObject& {
      Builder builder(scene, source.content(), source.types());
      SceneObject& built = builder.BuildObject(source.description(), source.path(), "", parent, nullptr, true);
      builder.ResolveAll();
      return built;
    });
  } catch (...) {
    scene.EndBuild();
    throw;
  }
  scene.EndBuild();
  return *root;
}

// Runs the same build as a real copy, references included, so it raises the same kinds of error.
// The given settings decide which layer names are known.
void ValidateTemplate(const Template& source, const SceneSettings& settings) {
  // Nothing built aside ever runs, so it has no time and no fault to tell.
  const Time stopped;
  AuthoringFaultReports unheard;
  Scene aside(settings, "template check", stopped, unheard);
  aside.BeginBuild();  // never ended: nothing built aside is ever created
  Builder builder(aside, source.content(), source.types());
  builder.BuildObject(source.description(), source.path(), "", nullptr, nullptr, true);
  builder.ResolveAll();
}

}  // namespace snake::engine
