#include "engine/io/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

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

ReadOutcome OpenRegularFile(const std::filesystem::path& path, int& fd, std::string& error, Links links) {
  fd = -1;
  const bool follow = links == Links::kFollow;
  struct stat info {};
  if ((follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) {
    error = std::string("cannot read the file (") + std::strerror(errno) + ")";
    return ReadOutcome::kCannotOpen;
  }
  if (!S_ISREG(info.st_mode)) {
    error = std::string("not a regular file (") + FileKindName(info.st_mode) + ")";
    return ReadOutcome::kNotARegularFile;
  }
  const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));
  if (opened < 0) {
    const int why = errno;
    error = why == ELOOP ? "not a regular file (a link)" : std::string("cannot read the file (") + std::strerror(why) + ")";
    return why == ELOOP ? ReadOutcome::kNotARegularFile : ReadOutcome::kCannotOpen;
  }
  if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(opened);
    error = "not a regular file (it changed while it was opened)";
    return ReadOutcome::kNotARegularFile;
  }
  // Opened without blocking only so that a pipe could not hold the open; reads of a regular file
  // never block, but a stream reader that is handed the descriptor expects the usual mode.
  const int flags = ::fcntl(opened, F_GETFL);
  if (flags >= 0) ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
  fd = opened;
  return ReadOutcome::kRead;
}

ReadOutcome ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& text,
                            std::string& error, Links links) {
  text.clear();
  int fd = -1;
  ReadOutcome outcome = OpenRegularFile(path, fd, error, links);
  if (outcome != ReadOutcome::kRead) return outcome;
  // Read in pieces and stop past the bound: the size a file claims is not trusted (a growing
  // file outgrows it).
  // On the heap: a reader may run deep inside the scene builder's recursion.
  std::vector<char> buffer(64 * 1024);
  while (outcome == ReadOutcome::kRead) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read the file (") + std::strerror(errno) + ")";
      outcome = ReadOutcome::kFailed;
    } else if (n == 0) {
      break;
    } else {
      text.append(buffer.data(), static_cast<std::size_t>(n));
      if (text.size() > maxBytes) {
        error = "file is larger than " + SizeText(maxBytes);
        outcome = ReadOutcome::kTooLarge;
      }
    }
  }
  ::close(fd);
  if (outcome != ReadOutcome::kRead) text.clear();
  return outcome;
}

}  // namespace engine
