#pragma once
// A scene or prefab file that cannot be used: which file, where in it (a JSON pointer), and why.
// The message is one printable line whatever the file holds.

#include <stdexcept>
#include <string>

#include "engine/io/PrintableText.h"

namespace snake::engine {

class SceneFileError : public std::runtime_error {
 public:
  SceneFileError(std::string file, std::string jsonPath, std::string reason)
      : std::runtime_error(PrintableText("scene " + file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason)),
        file_(std::move(file)),
        jsonPath_(std::move(jsonPath)),
        reason_(std::move(reason)) {}
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return jsonPath_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string jsonPath_;
  std::string reason_;
};

// A content path that names no usable file (missing, outside the content folder, a cycle).
// The file that refers to it is the one at fault, so callers report it at the referring place.
class ContentPathError : public SceneFileError {
 public:
  ContentPathError(const std::string& path, const std::string& reason) : SceneFileError(path, "", reason) {}
};

// Raised by a field codec for a value of the wrong shape; the loader adds file and place.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace snake::engine
