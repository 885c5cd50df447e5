/*
 * Reads a sound clip from its scene-file value, storing the path only after the file it names has
 * been resolved, opened and found to start with a WAV header. Each failed check throws before the
 * output is assigned.
 */
#include "engine/fx/AudioClipCodec.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/io/Content.h"
#include "engine/io/DataFile.h"

namespace engine {

void FieldCodec<AudioClip>::Read(const Json& v, AudioClip& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) ThrowExpected("a WAV content path or null", v);
  const std::string path = v.get<std::string>();
  std::filesystem::path file;
  try {
    file = ctx.content().Resolve(path);
  } catch (const SceneFileError& e) {
    throw FieldError(e.reason());
  }
  int fd = -1;
  std::string why;
  if (OpenRegularFile(file, fd, why) != ReadOutcome::kRead) throw FieldError("cannot read \"" + path + "\" (" + why + ")");
  char header[12] = {};
  ssize_t got = 0;
  do {
    got = ::read(fd, header, sizeof header);
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  // A file under 12 bytes fails on the count. Bytes 4 to 7 hold a size that differs between files,
  // so they are not compared.
  if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0) {
    throw FieldError("\"" + path + "\" is not a WAV file");
  }
  out.path = path;
}

}  // namespace engine
