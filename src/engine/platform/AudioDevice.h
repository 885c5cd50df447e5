#pragma once
// The audio output of the process, through the mixer. The windowed program owns one, opens it
// and installs it in the services; headless runs and tests make none, and then every sound is
// silent. Opening never fails hard: with no usable device it prints one line and stays closed
// (the sound system's own chatter about the missing device is kept off the terminal).

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/AudioOutput.h"

namespace snake::engine {

class AudioDevice : public AudioOutput {
 public:
  // A stopped sound fades for this long: short enough to feel immediate, long enough not to click.
  static constexpr int kStopFadeMilliseconds = 40;

  AudioDevice();
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when the device is open (also when it already was). Mute and pause carry over.
  bool Open();
  // Stops every sound and frees the loaded clips.
  void Close();
  bool isOpen() const;

  // Clips are decoded once and kept until Close(); the music is read from its file as it plays. A
  // file that cannot be decoded is reported once.
  SoundId Play(const std::filesystem::path& wavFile, float volume, bool loop) override;
  void Stop(SoundId sound) override;
  void PlayMusic(const std::filesystem::path& wavFile, float volume) override;
  void StopMusic() override;
  void SetMuted(bool muted) override;
  bool muted() const override;
  void SetPaused(bool paused) override;

  // Frees the decoded clips no channel is playing (they are decoded again when next played), and
  // a music that was stopped; how many clips were freed.
  int ReleaseIdleClips();
  // Sounds under way right now, the music included (a paused or fading sound still counts), and
  // clips kept decoded (the music is none).
  int playingCount() const;
  bool musicPlaying() const;
  int clipCount() const;
  // Why the last Open() or load failed; empty when all went well.
  const std::string& lastProblem() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace snake::engine
