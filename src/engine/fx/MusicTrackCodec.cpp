/*
 * Loads a music track's path after checking the start of the file it names. A path that does not
 * resolve, a file that cannot be opened and an unsuitable header each end in a FieldError, with
 * the track left unchanged.
 */
#include "engine/fx/MusicTrackCodec.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/io/Content.h"
#include "engine/io/DataFile.h"
#include "engine/io/MusicHeader.h"
#include "engine/io/WavHeader.h"

namespace engine {

void FieldCodec<MusicTrack>::Read(const Json& v, MusicTrack& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) ThrowExpected("a WAV or Ogg Vorbis content path or null", v);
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
  std::string head(kWavHeaderSearchBytes, '\0');
  // One read may return fewer bytes than asked, so reading goes on until the buffer is full, the
  // file ends or a read fails.
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Without this, a short file's head would end in zero bytes that the file does not have.
  head.resize(got);
  ::close(fd);
  why = WhyNotStreamableMusic(head);
  if (!why.empty()) throw FieldError("\"" + path + "\" is no music to stream: " + why);
  out.path = path;
}

}  // namespace engine
