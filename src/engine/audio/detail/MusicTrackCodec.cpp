/*
 * Reads a music track from JSON, accepting a path only after the head of its file passes the
 * streaming check.
 */
#include "engine/audio/detail/MusicTrackCodec.h"

#include <string>

#include "engine/io/FieldFileHead.h"
#include "engine/io/MusicHeader.h"
#include "engine/io/WavHeader.h"

namespace snake::engine {

void FieldCodec<MusicTrack>::Read(const Json& v, MusicTrack& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) ThrowExpected("a WAV or Ogg Vorbis content path or null", v);
  const std::string path = v.get<std::string>();
  const snake::Result<void> music = CheckStreamableMusic(ReadFieldFileHead(path, ctx, kWavHeaderSearchBytes));
  if (!music) throw FieldError("\"" + path + "\" is no music to stream: " + music.error().reason);
  // Assigned last, so a value refused by an exception leaves the track as it was.
  out.path = path;
}

}  // namespace snake::engine
