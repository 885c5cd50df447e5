#pragma once
// A music track: the content path of a file the mixer streams as it plays ("sounds/music.wav");
// empty for none. Unlike a sound clip, which is decoded whole, it may be compressed: a WAV or an
// Ogg Vorbis file.

#include <string>

namespace snake::engine {

struct MusicTrack {
  std::string path;

  bool empty() const { return path.empty(); }
  bool operator==(const MusicTrack&) const = default;
};

}  // namespace snake::engine
