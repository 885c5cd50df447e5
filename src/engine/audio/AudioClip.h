#pragma once
// A sound clip: the content path of a WAV file ("sounds/click.wav"); empty for none.

#include <string>

namespace snake::engine {

struct AudioClip {
  std::string path;

  bool empty() const { return path.empty(); }
  bool operator==(const AudioClip&) const = default;
};

}  // namespace snake::engine
