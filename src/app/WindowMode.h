#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace snake::engine {
class Renderer;
}

namespace snake::app {

class Session;

struct WindowModeHooks {
  // Before each look at the window's events, with the frames run so far: tests push SDL events
  // through it, as a person or the system would send them.
  std::function<void(std::uint64_t framesRun)> beforeEvents;
  // After the window's answer to those events, before the frame: what the renderer keeps.
  std::function<void(const engine::Renderer&)> afterEvents;
};

// Plays in a window, one step at a time, so the same steps run under the desktop's own loop and
// under a host that calls back once a frame (a browser). Real frame times, the mouse or the first
// touch as the pointer, closing the window quits, a minimised or unfocused window waits with no
// game time passing, and so does the game while the player's pause card is open (the pause
// button, Esc or a phone's Back; see PlayerPause). The app's lifecycle: sent to the background it lifts the finger,
// saves and waits, and goes on when it comes back; told the app is ending it saves and ends as a
// quit does; asked for memory it frees what can be built again.
class WindowRun {
 public:
  // Opens the window and loads the scene. A run that could not start has no steps, and Finish
  // gives its failure (1 without a display, after saying how to run instead).
  static std::unique_ptr<WindowRun> Start(Session& session, const WindowModeHooks& hooks = {});
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // One pass: the events, the lifecycle, the pause, then one frame and its swap. False once the
  // run is over (a quit, the frame limit, the built-in player done, a failure).
  bool Step();
  // Where the host does not pace frames itself: sleeps until the next step is due (the frame rate
  // target, or a while for events when paused).
  void WaitForNextStep();
  // Ends the run (the scene's last save, the stats and recording) and gives the exit status.
  int Finish();

 private:
  struct State;
  explicit WindowRun(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Starts, steps and finishes a window run under the platform's own loop. Returns the exit status.
int RunWindowed(Session& session, const WindowModeHooks& hooks = {});

}  // namespace snake::app
