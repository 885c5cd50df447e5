#include "engine/io/DataFile.h"

#include <fstream>

namespace engine {

namespace {
// Refuses text nested deeper than the bound in one pass over it, before the reader builds
// anything: a file of nothing but brackets would otherwise cost the reader memory in proportion
// to its size before it could be refused.
void CheckNesting(const std::string& text, const std::string& file) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  std::size_t line = 1;
  std::size_t column = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDataDepth) {
        throw DataFileError(file,
                          "nested deeper than " + std::to_string(kMaxDataDepth) + " levels (line " +
                                 std::to_string(line) + ", column " + std::to_string(column) + ")");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}
}  // namespace

nlohmann::json ParseBoundedJson(const std::string& text, const std::string& file) {
  if (text.size() > kMaxDataFileBytes) {
    throw DataFileError(file, "file is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB");
  }
  CheckNesting(text, file);
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors, and numbers too large for a double ("1e400"), which the reader raises as
    // another kind of error.
    std::string what = e.what();
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    throw DataFileError(file, what);
  }
  return parsed;
}

bool ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& text,
                     std::string& error) {
  text.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the file";
    return false;
  }
  // Read in pieces and stop past the bound: the size a file claims is not trusted (a device or
  // a pipe has none, a growing file outgrows it).
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
      text.clear();
      error = "file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
      return false;
    }
  }
  if (in.bad()) {
    text.clear();
    error = "cannot read the file";
    return false;
  }
  return true;
}

}  // namespace engine
