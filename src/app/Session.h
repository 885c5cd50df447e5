#pragma once
// What every way of running shares: the services set up from the options, the scene, the input
// recording being replayed or written, the frame loop, and the end of the run (--record, --stats).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/FrameTimes.h"
#include "autoplay/Autoplayer.h"
#include "engine/loop/EngineStart.h"
#include "engine/loop/FrameLoop.h"
#include "engine/services/InputRecording.h"

namespace snake::app {

class Session {
 public:
  explicit Session(const Options& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Options& options() const { return options_; }

  // Content folder, recording to replay, the engine started (services, screen size). 0, or the
  // exit status.
  int Prepare(const char* argv0);
  // Loads the scene to play; a refused file is reported. 0, or the exit status.
  int LoadScene();

  engine::FrameLoop& loop() { return *loop_; }
  bool replaying() const { return player_ != nullptr; }
  // A recording or the built-in player feeds the pointer, not the mouse.
  bool pointerScripted() const { return player_ != nullptr || autoplayer_ != nullptr; }
  // The built-in player has completed the levels it was asked for, or met one beyond it.
  bool autoplayDone() const { return autoplayer_ && (autoplayer_->finished() || autoplayer_->gaveUp()); }
  // The loop's frame: Update, then the mode draws what it gave (or not), then EndFrame and this.
  // Called after each frame the loop ran.
  void AfterFrame();
  // Frames of a headless run: --frames, else the replay and its aftermath, else what --levels
  // may take the built-in player at most, else a default.
  std::uint64_t HeadlessFrames() const;
  // GL_VERSION of the context the mode draws with, for --stats; empty without GL.
  std::string glVersion;
  // How evenly a window run's frames came, for --stats; none in the other modes.
  std::optional<FrameTimes> frameTimes;

  // Writes --record, prints --stats, unloads the scene. The exit status: 0 for a normal end, 1
  // when an output cannot be written, the built-in player ran out of frames before completing
  // --levels or gave up on a level; 128 + the signal when SIGINT or SIGTERM stopped the run.
  int Finish(double wallSeconds);
  // The --stats summary of the run so far, as JSON text.
  std::string StatsText(double wallSeconds) const;

 private:
  const Options options_;
  std::optional<engine::EngineRun> engine_;  // from Prepare on; last to go
  std::unique_ptr<engine::InputRecording> replay_;
  std::unique_ptr<engine::RecordingPlayer> player_;
  std::unique_ptr<autoplay::Autoplayer> autoplayer_;
  engine::RecordingRecorder recorder_;
  std::unique_ptr<engine::FrameLoop> loop_;
  std::uint64_t framesRun_ = 0;
};

}  // namespace snake::app
