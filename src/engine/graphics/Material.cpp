/*
 * Holds a material's named properties and builds shared materials from JSON assets. The setters
 * write into the property maps and bump the version. LoadMaterial answers from a cache by name; on
 * a miss ReadMaterial checks the file's shape and fills a new Material through those same setters.
 * Failures in a file travel as SceneFileError up to LoadMaterial, which prints them and hands back
 * nullptr, so its callers see a broken asset as an absent one.
 */
#include "engine/graphics/Material.h"

#include <cstdio>
#include <set>

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/PictureCache.h"
#include "engine/io/Content.h"
#include "engine/io/FieldCodec.h"
#include "engine/io/PrintableText.h"
#include "engine/io/SceneFileError.h"
#include "engine/services/Services.h"

namespace snake::engine {

Material::Material(std::string shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {}

Material::Material(const Material& other)
    : shader_(other.shader_),
      name_(other.name_),
      colors_(other.colors_),
      floats_(other.floats_),
      texture_(other.texture_),
      version_(other.version_) {
  // A memberwise copy would keep a pointer into the other material's map: recolouring the copy
  // would then change the original, or write to freed memory once the original is gone.
  auto it = colors_.find(kMainColor);
  mainColor_ = it == colors_.end() ? nullptr : &it->second;
}

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  shader_ = other.shader_;
  name_ = other.name_;
  colors_ = other.colors_;
  floats_ = other.floats_;
  texture_ = other.texture_;
  version_ = other.version_;
  // Assigning colors_ may free or reuse the old entries, so the pointer has to be looked up again
  // after that assignment, and is null when the new map has no main colour.
  auto it = colors_.find(kMainColor);
  mainColor_ = it == colors_.end() ? nullptr : &it->second;
  return *this;
}

ColorF Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? ColorF{} : it->second;
}

void Material::SetColor(std::string_view property, ColorF value) {
  const bool main = property == kMainColor;
  // The fast path: map entries keep their address when others are inserted, so the remembered
  // pointer stays good and neither a search nor a string is needed.
  if (main && mainColor_) {
    *mainColor_ = value;
    ++version_;
    return;
  }
  auto it = colors_.find(property);
  // The maps compare with std::less<>, so the search takes the string_view as it is; a std::string
  // is built just for a new entry.
  if (it == colors_.end()) it = colors_.emplace(std::string(property), value).first;
  else it->second = value;
  if (main) mainColor_ = &it->second;
  ++version_;
}

bool Material::HasColor(std::string_view property) const {
  return colors_.find(property) != colors_.end();
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end()) floats_.emplace(std::string(property), value);
  else it->second = value;
  ++version_;
}

void Material::SetTexture(std::shared_ptr<Bitmap> texture) {
  texture_ = std::move(texture);
  ++version_;
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = name_ + " (instance)";
  // The copy constructor brought the source's count along; a clone counts its own changes from 1.
  copy->version_ = 1;
  return copy;
}

namespace {
// Material assets by name, each read once; owned by the services, so a Reset forgets them.
struct MaterialLibrary {
  std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
};

std::map<std::string, std::shared_ptr<Material>, std::less<>>& Cache() {
  return services.caches.Get<MaterialLibrary>().byName;
}

// Returns nullptr quietly when the file does not exist, and throws SceneFileError, with the place
// in the file, when the content is wrong. Properties are set one by one on a material nobody else
// holds yet, so a throw half-way leaves no partly filled asset behind.
std::shared_ptr<Material> ReadMaterial(const std::string& name) {
  const std::string path = "materials/" + name + ".json";
  std::error_code ec;
  // With the error code, a file system error counts as "does not exist" here instead of throwing.
  if (!std::filesystem::exists(services.content.Resolve(path), ec)) return nullptr;
  const auto json = services.content.LoadJson(path);
  const Json& j = *json;
  if (!j.is_object()) throw SceneFileError(path, "", "a material file holds an object");
  for (const auto& [key, value] : j.items()) {
    if (key != "shader" && key != "colors" && key != "floats" && key != "texture") {
      throw SceneFileError(path, "/" + key, "unknown key in a material");
    }
  }
  if (!j.contains("shader") || !j["shader"].is_string())
    throw SceneFileError(path, "/shader", "a material names its shader");
  auto m = std::make_shared<Material>(j["shader"].get<std::string>(), name);
  LoadContext ctx(SceneSettings{}, services.content, services.types);
  if (j.contains("colors")) {
    if (!j["colors"].is_object()) throw SceneFileError(path, "/colors", "expected an object of name: colour");
    for (const auto& [key, value] : j["colors"].items()) {
      ColorF c;
      try {
        FieldCodec<ColorF>::Read(value, c, ctx);
      } catch (const FieldError& e) {
        // The codec knows nothing of the file, so its error is rethrown with the path and a
        // pointer such as "/colors/_Color".
        throw SceneFileError(path, "/colors/" + key, e.what());
      }
      m->SetColor(key, c);
    }
  }
  if (j.contains("floats")) {
    if (!j["floats"].is_object()) throw SceneFileError(path, "/floats", "expected an object of name: number");
    for (const auto& [key, value] : j["floats"].items()) {
      try {
        m->SetFloat(key, ReadFloat(value));
      } catch (const FieldError& e) {
        throw SceneFileError(path, "/floats/" + key, e.what());
      }
    }
  }
  if (j.contains("texture")) {
    if (!j["texture"].is_string()) throw SceneFileError(path, "/texture", "expected a content path of a PNG");
    // A picture over the memory budget costs the material just its texture; any other failure
    // rejects the whole material.
    const auto load = LoadPicture(services.content.Resolve(j["texture"].get<std::string>(), path));
    if (load) {
      m->SetTexture(*load);
    } else if (load.error().overBudget) {
      // The material still draws, in its colours.
      std::fprintf(stderr, "material: %s: /texture: %s; drawn without its texture\n", PrintableText(path).c_str(),
                   PrintableText(load.error().reason).c_str());
      m->SetTexture(nullptr);
    } else {
      throw SceneFileError(path, "/texture", load.error().reason);
    }
  }
  return m;
}
}  // namespace

std::shared_ptr<Material> LoadMaterial(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Material> m;
  // Names come from scene files: keep them to plain names, never paths.
  const bool plain = !name.empty() && name.find('/') == std::string_view::npos &&
                     name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
  if (plain) {
    try {
      m = ReadMaterial(std::string(name));
    } catch (const SceneFileError& e) {
      std::fprintf(stderr, "material: %s\n", e.what());
    }
  }
  // A nullptr is cached too: a missing or broken name is neither read nor reported again until the
  // cache is cleared.
  cache.emplace(std::string(name), m);
  return m;
}

void ClearMaterialCache() {
  // Materials still held elsewhere live on; the next load of their name makes a separate object.
  Cache().clear();
}

}  // namespace snake::engine
