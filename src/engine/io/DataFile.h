#pragma once
// Reading a small data file from outside (a scene, a save, an input recording) without trusting
// it: a bounded read that never holds much more than the bound whatever the file is, and a JSON
// parse that refuses oversized or too deeply nested text before building anything.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "common/Result.h"

namespace snake::engine {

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

// Why a file was not read, for a caller that treats the kinds apart.
enum class ReadFailure {
  kCannotOpen,       // missing, or not ours to read
  kNotARegularFile,  // a folder, a pipe, a device, a socket (or a link, where links are refused)
  kTooLarge,
  kFailed,  // the read itself failed
};

// A file that was not read: the path as place, the reason in words, and its kind.
struct ReadError : snake::Error {
  ReadFailure kind = ReadFailure::kFailed;
};

enum class Links { kFollow, kRefuse };

// Reads a whole regular file of at most maxBytes. Only regular files are read: a pipe or a device
// would block the read or never end. The file is looked at before it is opened and opened without
// blocking, so one swapped for a pipe in between cannot hang it either, and the read stops past
// the bound whatever size the file claims (it may still be growing).
snake::Result<std::string, ReadError> ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                      Links links = Links::kFollow);

// Opens a regular file for reading by the same rules, for a reader that takes the file itself (a
// stream played as it is read): a descriptor (blocking, close-on-exec, the caller's to close), or
// why not. Never kTooLarge or kFailed.
snake::Result<int, ReadError> OpenRegularFile(const std::filesystem::path& path, Links links = Links::kFollow);

}  // namespace snake::engine
