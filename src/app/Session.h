#pragma once
// What every way of running shares: the services set up from the options, the scene, the input
// recording being replayed or written, the frame loop, and the end of the run (--record, --stats).

#include <cstdint>
#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/services/InputRecording.h"

namespace app {

class Session {
 public:
  explicit Session(const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Options& options() const { return options_; }

  // Content folder, recording to replay, services, screen size. 0, or the exit status.
  int Prepare(const char* argv0);
  // Loads the scene to play; a refused file is reported. 0, or the exit status.
  int LoadScene();

  engine::FrameLoop& loop() { return *loop_; }
  bool replaying() const { return player_ != nullptr; }
  // Called after each frame the loop ran.
  void AfterFrame();
  // Frames of a headless run: --frames, else the replay and its aftermath, else a default.
  std::uint64_t HeadlessFrames() const;
  // Frame step 6 of every frame goes here; modes that draw set it.
  std::function<void(engine::Scene&)> render;

  // Writes --record, prints --stats, unloads the scene. The exit status of a normal end.
  int Finish(double wallSeconds);

 private:
  const Options& options_;
  std::unique_ptr<engine::InputRecording> replay_;
  std::unique_ptr<engine::RecordingPlayer> player_;
  engine::RecordingRecorder recorder_;
  std::unique_ptr<engine::FrameLoop> loop_;
  std::uint64_t framesRun_ = 0;
};

}  // namespace app
