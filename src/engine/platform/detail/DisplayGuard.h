#pragma once
// Under X a lost display connection (the server gone, the window killed) or the window destroyed
// by another client ends the process through Xlib's default handlers, with exit status 1 and
// none of the run's outputs written. The guard answers those errors instead, so the window can
// report the display gone and the run end as a quit does. Elsewhere it does nothing.

struct SDL_Window;

namespace snake::engine {

class DisplayGuard {
 public:
  // Watches the display of this window (SDL's X11 driver only).
  explicit DisplayGuard(SDL_Window* window);
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;

  // The connection is gone or the window destroyed: nothing more may be asked of the display.
  bool lost() const;
};

}  // namespace snake::engine
