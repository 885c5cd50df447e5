#pragma once
// A GL program made from content/shaders/<name>.vert and <name>.frag, written once for desktop GL
// 3.3 and OpenGL ES 3.0 (see ShaderPrelude.h). Uniform locations are looked up once per name.
// Needs a current GL context.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/Color.h"
#include "common/Mat4.h"
#include "common/Result.h"
#include "common/Vec.h"

namespace snake::engine {

class Material;

// Parts of the lit look a program is built with or without: each is a `#define <NAME> 1` in both
// stages. The software rasteriser runs both sides of a branch on a uniform, so a part a frame or a
// material does not use is left out of the program rather than skipped at run time.
enum ShaderFeature : unsigned {
  kShaderShadows = 1u << 0,   // SHADOWS: the sun's shadow map is looked up
  kShaderHaze = 1u << 1,      // HAZE: far surfaces fade into the sky
  kShaderGlossy = 1u << 2,    // GLOSSY: lit per pixel, with a highlight
  kShaderTextured = 1u << 3,  // TEXTURED: the main colour is multiplied by _MainTex
};
// "SHADOWS HAZE" and so on; empty for none.
std::string ShaderFeatureNames(unsigned features);

class Shader {
 public:
  // The shader, or an error naming the file and the compiler's complaint when it cannot be built.
  static snake::Result<std::unique_ptr<Shader>> Load(std::string_view name, unsigned features = 0);
  // Builds a program from source text without a #version line (tests, and shaders made in code).
  static snake::Result<std::unique_ptr<Shader>> FromSource(std::string name, const std::string& vertex,
                                                           const std::string& fragment, unsigned features = 0);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  void Use() const;
  // -1 when the program has no such uniform (unused ones are compiled away).
  int Location(std::string_view uniform) const;

  // Each sets the uniform when the program has it, and does nothing otherwise.
  void Set(std::string_view uniform, float value) const;
  void Set(std::string_view uniform, int value) const;
  void Set(std::string_view uniform, Vec2 value) const;
  void Set(std::string_view uniform, Vec3 value) const;
  void Set(std::string_view uniform, ColorF value) const;
  void Set(std::string_view uniform, const Mat4& value) const;
  // Every colour property of the material as `vec4 <name>`, every float as `float <name>`.
  void SetMaterialProperties(const Material& material) const;

 private:
  Shader(std::string name, unsigned program) : name_(std::move(name)), program_(program) {}
  std::string name_;
  unsigned program_ = 0;
  mutable std::map<std::string, int, std::less<>> locations_;
};

// Shaders by name and features, built on first use. A shader that fails is reported once on stderr
// and stays missing (what would draw with it is skipped) rather than stopping the game.
class ShaderCache {
 public:
  Shader* Get(std::string_view name, unsigned features = 0);
  void Clear() { shaders_.clear(); }
  int count() const;

 private:
  // By name, then features: a lookup each draw builds no key.
  std::map<std::string, std::map<unsigned, std::unique_ptr<Shader>>, std::less<>> shaders_;
};

}  // namespace snake::engine
