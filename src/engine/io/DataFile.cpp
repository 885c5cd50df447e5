#include "engine/io/DataFile.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace snake::engine {

namespace {
const char* FileKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a link";
  return "not a file";
}

// "8 MiB", or bytes for bounds below a MiB.
std::string SizeText(std::uintmax_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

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
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDataDepth) {
        throw DataFileError(file, "nested deeper than " + std::to_string(kMaxDataDepth) + " levels (line " +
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

namespace {
ReadError Refused(const std::filesystem::path& path, ReadFailure kind, std::string reason) {
  ReadError error;
  error.place = path.string();
  error.reason = std::move(reason);
  error.kind = kind;
  return error;
}
}  // namespace

snake::Result<int, ReadError> OpenRegularFile(const std::filesystem::path& path, Links links) {
  const bool follow = links == Links::kFollow;
  struct stat info {};
  if ((follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) {
    return Refused(path, ReadFailure::kCannotOpen, std::string("cannot read the file (") + std::strerror(errno) + ")");
  }
  if (!S_ISREG(info.st_mode)) {
    return Refused(path, ReadFailure::kNotARegularFile,
                   std::string("not a regular file (") + FileKindName(info.st_mode) + ")");
  }
  const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));
  if (opened < 0) {
    const int why = errno;
    if (why == ELOOP) return Refused(path, ReadFailure::kNotARegularFile, "not a regular file (a link)");
    return Refused(path, ReadFailure::kCannotOpen, std::string("cannot read the file (") + std::strerror(why) + ")");
  }
  if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(opened);
    return Refused(path, ReadFailure::kNotARegularFile, "not a regular file (it changed while it was opened)");
  }
  // Opened without blocking only so that a pipe could not hold the open; reads of a regular file
  // never block, but a stream reader that is handed the descriptor expects the usual mode.
  const int flags = ::fcntl(opened, F_GETFL);
  if (flags >= 0) ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
  return opened;
}

snake::Result<std::string, ReadError> ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                      Links links) {
  snake::Result<int, ReadError> opened = OpenRegularFile(path, links);
  if (!opened) return opened.error();
  const int fd = *opened;
  std::string text;
  // Read in pieces and stop past the bound: the size a file claims is not trusted (a growing
  // file outgrows it).
  // On the heap: a reader may run deep inside the scene builder's recursion.
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      ::close(fd);
      return Refused(path, ReadFailure::kFailed, std::string("cannot read the file (") + std::strerror(why) + ")");
    }
    if (n == 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(n));
    if (text.size() > maxBytes) {
      ::close(fd);
      return Refused(path, ReadFailure::kTooLarge, "file is larger than " + SizeText(maxBytes));
    }
  }
  ::close(fd);
  return text;
}

}  // namespace snake::engine
