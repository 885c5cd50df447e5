#pragma once
// Reading a small data file from outside (a scene, a save, an input recording) without trusting
// it: a bounded read that never holds much more than the bound whatever the file is, and a JSON
// parse that refuses oversized or too deeply nested text before building anything.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Larger, or nested deeper, and a data file is refused.
constexpr std::uintmax_t kMaxDataFileBytes = 8u << 20;
constexpr int kMaxDataDepth = 64;

// A data file that cannot be read: which file, and why. Each reader reports it in its own words.
class DataFileError : public std::runtime_error {
 public:
  DataFileError(std::string file, std::string reason)
      : std::runtime_error(file + ": " + reason), file_(std::move(file)), reason_(std::move(reason)) {}
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

// Parses JSON text with the size and depth bounds above. Raises DataFileError naming `file`.
nlohmann::json ParseBoundedJson(const std::string& text, const std::string& file);
// Reads a whole file of at most maxBytes into text, never holding much more than that whatever
// the file is (a device, a pipe, a file still growing). False and a reason when it cannot.
bool ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& text, std::string& error);

}  // namespace engine
