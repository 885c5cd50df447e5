#pragma once
// Sound clips in scene files: the content path of a WAV file, or null. The file must be inside the
// content folder and start as a RIFF/WAVE file, so a wrong path is refused when the scene loads.

#include "engine/audio/AudioClip.h"
#include "engine/io/FieldCodec.h"

namespace snake::engine {

template <>
struct FieldCodec<AudioClip> {
  static const char* Label() { return "WAV file"; }
  static void Read(const Json& v, AudioClip& out, LoadContext& ctx);
  static Json Write(const AudioClip& clip) { return clip.empty() ? Json(nullptr) : Json(clip.path); }
};

}  // namespace snake::engine
