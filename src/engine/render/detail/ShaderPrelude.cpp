/*
 * Puts the version line and default precisions in front of a shader source, and detects sources
 * that already carry a version. The detection has to run on the source before the prelude is
 * added, since the result of WithShaderPrelude always has one.
 */
#include "engine/render/detail/ShaderPrelude.h"

#include <algorithm>

namespace snake::engine {
namespace {
constexpr std::string_view kCore = "#version 330 core\n";
constexpr std::string_view kEs =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n"
    "precision highp sampler2DArray;\n"
    "precision highp sampler3D;\n"
    "precision highp samplerCube;\n";
}  // namespace

std::string WithShaderPrelude(std::string_view source, ShaderDialect dialect) {
  std::string text(dialect == ShaderDialect::Es300 ? kEs : kCore);
  text += "#line 1\n";
  text += source;
  return text;
}

bool DeclaresShaderVersion(std::string_view source) {
  // Only where a directive may stand: at the start of a line, after blanks.
  std::size_t at = 0;
  while (at < source.size()) {
    const std::size_t end = source.find('\n', at);
    std::string_view line = source.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && line.substr(first).starts_with("#")) {
      std::string_view rest = line.substr(first + 1);
      // A line with nothing after '#' gives npos; min cuts that to the length, since remove_prefix
      // must not go past the end.
      rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
      if (rest.starts_with("version")) return true;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

}  // namespace snake::engine
