/*
 * Resolves a path through the content library and reads the start of that file into a string, with
 * resolve and open failures rethrown as FieldError.
 */
#include "engine/io/FieldFileHead.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/io/Content.h"
#include "engine/io/DataFile.h"
#include "engine/io/SceneFileError.h"

namespace snake::engine {

std::string ReadFieldFileHead(const std::string& path, LoadContext& ctx, std::size_t bytes) {
  std::filesystem::path file;
  try {
    file = ctx.content().Resolve(path);
  } catch (const SceneFileError& e) {
    throw FieldError(e.reason());
  }
  const auto opened = OpenRegularFile(file);
  if (!opened) throw FieldError("cannot read \"" + path + "\" (" + opened.error().reason + ")");
  const int fd = *opened;
  std::string head(bytes, '\0');
  std::size_t got = 0;
  // One read may return less than asked, so it repeats until the buffer is full or nothing more
  // comes.
  while (got < head.size()) {
    const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts off the zero padding when fewer bytes arrived.
  head.resize(got);
  return head;
}

}  // namespace snake::engine
