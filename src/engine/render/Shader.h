#pragma once
// A GL program made from content/shaders/<name>.vert and <name>.frag, written once for desktop GL
// 3.3 and OpenGL ES 3.0 (see ShaderPrelude.h). Uniform locations are looked up once per name.
// Needs a current GL context.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/Color.h"
#include "common/Vec.h"
#include "common/Mat4.h"

namespace engine {

class Material;

class Shader {
 public:
  // nullptr, and `error` naming the file and the compiler's complaint, when it cannot be built.
  static std::unique_ptr<Shader> Load(std::string_view name, std::string& error);
  // Builds a program from source text without a #version line (tests, and shaders made in code).
  static std::unique_ptr<Shader> FromSource(std::string name, const std::string& vertex, const std::string& fragment,
                                            std::string& error);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  void Use() const;
  // -1 when the program has no such uniform (unused ones are compiled away).
  int Location(std::string_view uniform) const;
  bool Has(std::string_view uniform) const { return Location(uniform) >= 0; }

  // Each sets the uniform when the program has it, and does nothing otherwise.
  void Set(std::string_view uniform, float value) const;
  void Set(std::string_view uniform, int value) const;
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

// Shaders by name, built on first use. A shader that fails is reported once on stderr and stays
// missing (what would draw with it is skipped) rather than stopping the game.
class ShaderCache {
 public:
  Shader* Get(std::string_view name);
  void Clear() { shaders_.clear(); }
  int count() const { return static_cast<int>(shaders_.size()); }

 private:
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders_;
};

}  // namespace engine
