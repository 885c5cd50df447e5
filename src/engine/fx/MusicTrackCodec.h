#pragma once
// Music tracks in scene files: the content path of a WAV or Ogg Vorbis file, or null. The file must
// be inside the content folder and start as one of the two, and an Ogg stream must say a rate and
// channels the mixer can stream (mono or stereo, 8 to 192 kHz), so a wrong file is refused when the
// scene loads rather than when the music starts.

#include <string_view>

#include "engine/fx/MusicTrack.h"
#include "engine/io/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<MusicTrack> {
  static const char* Label() { return "WAV or Ogg Vorbis file"; }
  static void Read(const Json& v, MusicTrack& out, LoadContext& ctx);
  static Json Write(const MusicTrack& track) { return track.empty() ? Json(nullptr) : Json(track.path); }
};

// Why the first bytes of a file are no music the mixer can stream; empty when they are.
std::string WhyNotStreamableMusic(std::string_view head);

}  // namespace engine
