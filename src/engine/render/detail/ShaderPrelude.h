#pragma once
// Shaders are written once, in the GLSL that desktop GL 3.3 and OpenGL ES 3.0 share, and without
// a #version line: the prelude gives each API its version and, for ES, the precision of every
// type a shader may declare (ES leaves some samplers without a default). All stages get highp,
// so a uniform seen by both stages has one precision, as ES requires.

#include <string>
#include <string_view>

namespace snake::engine {

enum class ShaderDialect { Core330, Es300 };

// The source as the compiler of that dialect gets it. Line numbers in the compiler's messages
// stay those of the file.
std::string WithShaderPrelude(std::string_view source, ShaderDialect dialect);
// True when the source names its own version, which the prelude must give instead.
bool DeclaresShaderVersion(std::string_view source);

}  // namespace snake::engine
