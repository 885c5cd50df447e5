#pragma once
// Where sounds go. The platform's audio device is one; a run without a device (headless, tests)
// installs none, and every sound is then silent. The services hold the one in use
// (`services.audio`); whoever installs it takes it out again before it goes.

#include <cstdint>
#include <filesystem>

namespace snake::engine {

// One sound started on an output; 0 stands for none. An output never hands out the same id twice,
// so stopping a sound that has already ended stops nothing, even when its channel now carries
// another.
using SoundId = std::uint64_t;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Starts a WAV file at volume 0..1 (clamped): once, or with `loop` over and over until stopped.
  // 0 when it cannot sound: the file cannot be decoded, or every channel is busy.
  virtual SoundId Play(const std::filesystem::path& wavFile, float volume, bool loop) = 0;
  // Fades the sound out at once, quickly enough to feel immediate and slowly enough not to click.
  virtual void Stop(SoundId sound) = 0;

  // The music: one loop, on a channel of its own, that plays on across scene loads. Asking again
  // for the file already playing only sets its volume; another file takes its place.
  virtual void PlayMusic(const std::filesystem::path& wavFile, float volume) = 0;
  virtual void StopMusic() = 0;

  // Muted, music and effects go on playing unheard, so they are where they should be when sound
  // comes back.
  virtual void SetMuted(bool muted) = 0;
  virtual bool muted() const = 0;
  // While the game waits (focus lost, minimised) every sound holds where it is.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace snake::engine
