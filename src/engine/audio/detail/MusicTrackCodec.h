#pragma once
// Music tracks in scene files: the content path of a WAV or Ogg Vorbis file, or null. The file must
// be inside the content folder and pass the music's trust boundary (engine/io/MusicHeader.h), so a
// wrong file is refused when the scene loads rather than when the music starts.

#include "engine/audio/MusicTrack.h"
#include "engine/io/FieldCodec.h"

namespace snake::engine {

template <>
struct FieldCodec<MusicTrack> {
  static const char* Label() { return "WAV or Ogg Vorbis file"; }
  static void Read(const Json& v, MusicTrack& out, LoadContext& ctx);
  static Json Write(const MusicTrack& track) { return track.empty() ? Json(nullptr) : Json(track.path); }
};

}  // namespace snake::engine
