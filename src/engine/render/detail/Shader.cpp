/*
 * Turns pairs of shader files into linked GL programs and keeps them by name and feature set.
 * ShaderCache::Get calls Shader::Load on a miss; Load reads the two files and hands them to
 * FromSource, which puts the feature definitions and then the prelude in front, checks and
 * compiles each stage, and links. Build failures travel up as Result errors until Get prints them.
 * Use must come before Set, because the glUniform calls act on the program in use.
 */
#include "engine/render/detail/Shader.h"

#include <cstdio>
#include <utility>

#include "engine/graphics/Material.h"
#include "engine/io/DataFile.h"
#include "engine/io/SceneFileError.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/ShaderPrelude.h"
#include "engine/render/detail/ShaderSourceCheck.h"
#include "engine/services/Services.h"

namespace snake::engine {
namespace {

// Shaders and programs have separate query calls, so `program` selects which kind `object` is.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero and is 0 when there is no log; at least one
  // byte is kept so that data() has room. The loop below strips the terminator and trailing
  // newlines.
  std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// The source arrives with prelude and feature definitions in place, so the check measures the text
// the driver will get. On failure the shader object is deleted and the log becomes the error's
// reason; on success the caller owns the object.
snake::Result<GLuint> Compile(GLenum stage, const std::string& source, const std::string& label) {
  // The driver's preprocessor has no bound of its own.
  if (const snake::Result<void> checked = CheckShaderSource(source); !checked) {
    return snake::Error::At(label, checked.error().reason);
  }
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    snake::Error error = snake::Error::At(label, InfoLog(shader, false));
    glDeleteShader(shader);
    return error;
  }
  return shader;
}

bool PlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Sets the order of the definitions and of the names in messages. A new ShaderFeature bit needs an
// entry here, or it makes a separate cache variant without defining anything.
constexpr std::pair<unsigned, const char*> kFeatureNames[] = {
    {kShaderShadows, "SHADOWS"}, {kShaderHaze, "HAZE"}, {kShaderGlossy, "GLOSSY"}, {kShaderTextured, "TEXTURED"}};

// The features' definitions, then the file's own first line again for the compiler's messages.
std::string WithFeatures(const std::string& source, unsigned features) {
  if (features == 0) return source;
  std::string text;
  for (const auto& [bit, name] : kFeatureNames) {
    if (features & bit) text += std::string("#define ") + name + " 1\n";
  }
  return text + "#line 1\n" + source;
}

}  // namespace

std::string ShaderFeatureNames(unsigned features) {
  std::string names;
  for (const auto& [bit, name] : kFeatureNames) {
    if (!(features & bit)) continue;
    if (!names.empty()) names += ' ';
    names += name;
  }
  return names;
}

snake::Result<std::unique_ptr<Shader>> Shader::FromSource(std::string name, const std::string& vertex,
                                                          const std::string& fragment, unsigned features) {
  // Checked on the bare sources: once the prelude is in front, each text has a #version line.
  for (const auto& [source, stage] : {std::pair{&vertex, ".vert"}, std::pair{&fragment, ".frag"}}) {
    if (DeclaresShaderVersion(*source)) {
      return snake::Error::At(name + stage,
                              "has a #version line; shaders are written without one (the version of "
                              "the GL in use is put first)");
    }
  }
  const ShaderDialect dialect = CurrentGlIsEs() ? ShaderDialect::Es300 : ShaderDialect::Core330;
  const snake::Result<GLuint> vertexShader =
      Compile(GL_VERTEX_SHADER, WithShaderPrelude(WithFeatures(vertex, features), dialect), name + ".vert");
  if (!vertexShader) return vertexShader.error();
  const GLuint vs = *vertexShader;
  const snake::Result<GLuint> fragmentShader =
      Compile(GL_FRAGMENT_SHADER, WithShaderPrelude(WithFeatures(fragment, features), dialect), name + ".frag");
  if (!fragmentShader) {
    // The vertex shader is already compiled and nothing else owns it yet.
    glDeleteShader(vs);
    return fragmentShader.error();
  }
  const GLuint fs = *fragmentShader;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it with the program. Doing it
  // before the link check covers both outcomes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    snake::Error error = snake::Error::At(name, "link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return error;
  }
  return std::unique_ptr<Shader>(new Shader(std::move(name), program));
}

snake::Result<std::unique_ptr<Shader>> Shader::Load(std::string_view name, unsigned features) {
  // Shader names come from material files: plain names only, never paths.
  if (!PlainName(name)) {
    return snake::Error::Because("\"" + std::string(name) +
                                 "\" is not a shader name (letters, digits, '_' and '-' only)");
  }
  const std::string base = "shaders/" + std::string(name);
  std::string sources[2];
  const char* extensions[2] = {".vert", ".frag"};
  for (int i = 0; i < 2; ++i) {
    const std::string path = base + extensions[i];
    std::filesystem::path file;
    // Resolve reports a bad path by throwing, while callers of Load expect a Result, so the
    // exception is converted here.
    try {
      file = services.content.Resolve(path);
    } catch (const SceneFileError& e) {
      return snake::Error::Because(e.what());
    }
    auto source = ReadBoundedFile(file, kMaxShaderSourceBytes);
    if (!source) return snake::Error::Because("cannot read " + file.string() + " (" + source.error().reason + ")");
    sources[i] = std::move(source).value();
  }
  // Built under the longer label so that errors point at the file, for example
  // "content/shaders/particle.vert"; the finished shader then gets its plain name back.
  auto shader = FromSource("content/" + base, sources[0], sources[1], features);
  if (shader) (*shader)->name_ = std::string(name);
  return shader;
}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

void Shader::Use() const {
  glUseProgram(program_);
}

int Shader::Location(std::string_view uniform) const {
  // The map's comparator accepts a string_view, so a repeated lookup builds no string. A location
  // of -1 is stored too, and a missing uniform is asked for only once.
  if (auto it = locations_.find(uniform); it != locations_.end()) return it->second;
  const std::string key(uniform);
  const int location = glGetUniformLocation(program_, key.c_str());
  locations_.emplace(key, location);
  return location;
}

void Shader::Set(std::string_view uniform, float value) const {
  if (const int at = Location(uniform); at >= 0) glUniform1f(at, value);
}
void Shader::Set(std::string_view uniform, int value) const {
  if (const int at = Location(uniform); at >= 0) glUniform1i(at, value);
}
void Shader::Set(std::string_view uniform, Vec2 value) const {
  if (const int at = Location(uniform); at >= 0) glUniform2f(at, value.x, value.y);
}
void Shader::Set(std::string_view uniform, Vec3 value) const {
  if (const int at = Location(uniform); at >= 0) glUniform3f(at, value.x, value.y, value.z);
}
void Shader::Set(std::string_view uniform, ColorF value) const {
  if (const int at = Location(uniform); at >= 0) glUniform4f(at, value.r, value.g, value.b, value.a);
}
void Shader::Set(std::string_view uniform, const Mat4& value) const {
  // GL_FALSE means no transposing: m must hold the matrix column by column.
  if (const int at = Location(uniform); at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, value.m.data());
}

void Shader::SetMaterialProperties(const Material& material) const {
  for (const auto& [name, value] : material.colors()) Set(name, value);
  for (const auto& [name, value] : material.floats()) Set(name, value);
}

// The cache keeps ownership: the pointer returned stays good until Clear or the cache's end, and
// is null for a shader that failed.
Shader* ShaderCache::Get(std::string_view name, unsigned features) {
  auto named = shaders_.find(name);
  if (named == shaders_.end())
    named = shaders_.emplace(std::string(name), std::map<unsigned, std::unique_ptr<Shader>>{}).first;
  if (auto it = named->second.find(features); it != named->second.end()) return it->second.get();
  auto loaded = Shader::Load(name, features);
  if (!loaded) {
    const std::string variant = features ? " (" + ShaderFeatureNames(features) + ")" : "";
    std::fprintf(stderr, "shader %.*s%s: %s\n", static_cast<int>(name.size()), name.data(), variant.c_str(),
                 loaded.error().Message().c_str());
  }
  std::unique_ptr<Shader> shader = loaded ? std::move(loaded).value() : nullptr;
  Shader* raw = shader.get();
  // A null is stored as well. That is what keeps a failed variant from being loaded and reported
  // again on the next draw; it is retried only after Clear.
  named->second.emplace(features, std::move(shader));
  return raw;
}

// Counts variants, not names, and includes those that failed: one name built with two feature sets
// counts 2.
int ShaderCache::count() const {
  int n = 0;
  for (const auto& [name, variants] : shaders_) n += static_cast<int>(variants.size());
  return n;
}

}  // namespace snake::engine
