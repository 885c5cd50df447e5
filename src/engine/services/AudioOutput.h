#pragma once
// Where sounds go. The platform's audio device is one; a run without a device (headless, tests)
// installs none, and every sound is then silent. The services hold the one in use
// (`services.audio`); whoever installs it takes it out again before it goes.

#include <filesystem>

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts a WAV file at volume 0..1 (clamped). False when it cannot sound: the file cannot be
  // decoded, or every channel is busy.
  virtual bool Play(const std::filesystem::path& wavFile, float volume) = 0;
};

}  // namespace engine
