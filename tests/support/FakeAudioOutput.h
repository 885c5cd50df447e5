#pragma once
// An audio output that hears nothing and writes down everything it was asked: each play and
// stop in order, the music, mute and pause. Installs itself in the services for its lifetime: make
// it after the SceneTestContext or run harness, whose reset of the services takes any output out.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/AudioOutput.h"

namespace snake::testing_support {

class FakeAudioOutput : public engine::AudioOutput {
 public:
  struct Call {
    std::string what;  // "play", "loop", "stop", "music", "stop music"
    std::string file;  // the file's name ("warning.wav"); empty for a stop
    float volume = 0.0f;
    engine::SoundId sound = 0;
  };

  FakeAudioOutput();
  ~FakeAudioOutput() override;
  FakeAudioOutput(const FakeAudioOutput&) = delete;
  FakeAudioOutput& operator=(const FakeAudioOutput&) = delete;

  engine::SoundId Play(const std::filesystem::path& wavFile, float volume, bool loop) override;
  void Stop(engine::SoundId sound) override;
  void PlayMusic(const std::filesystem::path& wavFile, float volume) override;
  void StopMusic() override;
  void SetMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }
  void SetPaused(bool paused) override { paused_ = paused; }
  bool paused() const { return paused_; }

  // Calls naming this file (by name), in order.
  std::vector<Call> CallsFor(const std::string& fileName) const;
  // Loops of this file started and not stopped.
  int LoopsSounding(const std::string& fileName) const;

  std::vector<Call> calls;
  // While set, every play finds no free channel: it returns 0 and is not written down.
  bool everyChannelBusy = false;
  std::filesystem::path music;  // playing now; empty for none

 private:
  engine::SoundId next_ = 1;
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace snake::testing_support
