#pragma once
// The one audio output of the process, through the mixer. The windowed app opens it; headless
// runs and tests leave it closed, and then every sound is silent. Opening never fails hard: with
// no usable device it prints one line and stays closed.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioDevice {
 public:
  static AudioDevice& Get();

  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when the device is open (also when it already was).
  bool Open();
  // Stops every sound and frees the loaded clips.
  void Close();
  bool isOpen() const;

  // Starts a WAV file at volume 0..1 (clamped) on a free channel. Clips are decoded once and kept
  // until Close(). False when closed, when the file cannot be decoded (reported once per file) or
  // when every channel is busy.
  bool Play(const std::filesystem::path& wavFile, float volume);
  // Channels sounding right now.
  int playingCount() const;
  // Why the last Open() or load failed; empty when all went well.
  const std::string& lastProblem() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
