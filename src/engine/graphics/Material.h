#pragma once
// A material: which shader draws with it, and its named properties. Colours are addressed by name
// ("_Color" is the main colour; the sky has "_TopColor", "_MiddleColor", "_BottomColor").
// Material assets are shared; a renderer's own instance is a Clone() made on first use, so
// colouring one object never changes another. Plain data: usable with no GL context at all.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/Color.h"

namespace snake::engine {

struct Bitmap;

class Material {
 public:
  static constexpr const char* kMainColor = "_Color";
  // The lit shader's highlight: its strength (0, the default, for none) and its tightness.
  static constexpr const char* kSpecular = "_Specular";
  static constexpr const char* kShininess = "_Shininess";

  explicit Material(std::string shader = "lit", std::string name = "");
  // A copy finds its own main colour (the entry it keeps points into its own colours).
  Material(const Material& other);
  Material& operator=(const Material& other);

  const std::string& name() const { return name_; }
  const std::string& shader() const { return shader_; }

  // A colour property; (0, 0, 0, 0) when the material has none of that name.
  ColorF GetColor(std::string_view property) const;
  void SetColor(std::string_view property, ColorF value);
  bool HasColor(std::string_view property) const;
  // The main colour, "_Color".
  ColorF color() const { return GetColor(kMainColor); }
  void SetColor(ColorF value) { SetColor(kMainColor, value); }

  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetFloat(std::string_view property, float value);

  const std::shared_ptr<Bitmap>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Bitmap> texture);

  const std::map<std::string, ColorF, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

  // A copy with the same shader and properties, named "<name> (instance)".
  std::shared_ptr<Material> Clone() const;
  // Bumped by every change, so the renderer re-reads only what changed.
  std::uint64_t version() const { return version_; }

 private:
  std::string shader_;
  std::string name_;
  std::map<std::string, ColorF, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::shared_ptr<Bitmap> texture_;
  std::uint64_t version_ = 1;
  // The main colour's entry in colors_ once it has one (entries are never removed): the snake
  // recolours every member's main colour every tick, which then costs no look-up by name.
  ColorF* mainColor_ = nullptr;
};

// Material assets by name: content/materials/<name>.json, loaded once and shared.
//   {"shader": "sky", "colors": {"_TopColor": [0.4, 0.6, 1, 1]}, "floats": {}, "texture": "sprites/a.png"}
// nullptr when there is no such asset (the caller falls back to its default). A broken asset is
// reported once on stderr and treated as missing.
std::shared_ptr<Material> LoadMaterial(std::string_view name);
// Forgets loaded assets (a new run, or a test starting clean).
void ClearMaterialCache();

}  // namespace snake::engine
