#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Renderer;
}

namespace app {

class Session;

struct WindowModeHooks {
  // Before each look at the window's events, with the frames run so far: tests push SDL events
  // through it, as a person or the system would send them.
  std::function<void(std::uint64_t framesRun)> beforeEvents;
  // After the window's answer to those events, before the frame: what the renderer keeps.
  std::function<void(const engine::Renderer&)> afterEvents;
};

// Plays in a window: real frame times, the mouse or the first touch as the pointer, Esc or
// closing the window quits, a minimised or unfocused window waits with no game time passing.
// The app's lifecycle: sent to the background it lifts the finger, saves and waits, and goes on
// when it comes back; told the app is ending it saves and ends as a quit does; asked for memory
// it frees what can be built again. Without a display it says how to run instead and returns 1.
int RunWindowed(Session& session, const WindowModeHooks& hooks = {});

}  // namespace app
