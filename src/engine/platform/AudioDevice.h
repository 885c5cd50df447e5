#pragma once
// The audio output of the process, through the mixer. The windowed program owns one, opens it
// and installs it in the services; headless runs and tests make none, and then every sound is
// silent. Opening never fails hard: with no usable device it prints one line and stays closed.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/AudioOutput.h"

namespace engine {

class AudioDevice : public AudioOutput {
 public:
  AudioDevice();
  ~AudioDevice() override;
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
  bool Play(const std::filesystem::path& wavFile, float volume) override;
  // Channels sounding right now.
  int playingCount() const;
  // Why the last Open() or load failed; empty when all went well.
  const std::string& lastProblem() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
