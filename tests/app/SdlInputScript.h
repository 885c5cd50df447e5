#pragma once
// A person's input and the system's messages as SDL events, pushed into SDL's own queue at the
// frames given: a mouse or fingers (positions in window points from the top-left, as the mouse
// reports them; a finger's become SDL's 0..1 of the window), keys, the window's own events and the
// app's lifecycle events. Feed() is the window mode's beforeEvents hook: each call pushes at most
// one step, so events given for one frame after a pause reach the window one look after another
// (no frame runs while paused, so what comes in a pause is given for the frame it began in).

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace snake::app_test {

class SdlInputScript {
 public:
  enum class Device { Mouse, Finger };
  SdlInputScript(Device device, int windowWidth, int windowHeight)
      : device_(device), width_(windowWidth), height_(windowHeight) {}

  // `finger` tells a finger's events apart; the mouse has one button.
  SdlInputScript& Press(std::uint64_t frame, int x, int y, SDL_FingerID finger = 1) {
    return Pointer(frame, Kind::Down, x, y, finger);
  }
  SdlInputScript& Move(std::uint64_t frame, int x, int y, SDL_FingerID finger = 1) {
    return Pointer(frame, Kind::Move, x, y, finger);
  }
  SdlInputScript& Release(std::uint64_t frame, int x, int y, SDL_FingerID finger = 1) {
    return Pointer(frame, Kind::Up, x, y, finger);
  }
  // A key pressed (not a repeat), alone in its step.
  SdlInputScript& Key(std::uint64_t frame, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    steps_.push_back({frame, {e}, true});
    return *this;
  }
  // One of the window's own events (focus, exposure), alone in its step.
  SdlInputScript& WindowEvent(std::uint64_t frame, SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    steps_.push_back({frame, {e}, true});
    return *this;
  }
  // The next events go in a step of their own: the window looks again before it sees them.
  SdlInputScript& Apart() {
    if (!steps_.empty()) steps_.back().alone = true;
    return *this;
  }
  // An SDL_APP_* event, alone in its step.
  SdlInputScript& App(std::uint64_t frame, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    steps_.push_back({frame, {e}, true});
    return *this;
  }

  void Feed(std::uint64_t frame) {
    if (next_ >= steps_.size() || steps_[next_].frame > frame) return;
    // The window exists by now; events name it, as SDL's own do.
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    for (SDL_Event e : steps_[next_].events) {
      if (e.type == SDL_MOUSEMOTION) e.motion.windowID = window;
      else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = window;
      else if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP)
        e.tfinger.windowID = window;
      else if (e.type == SDL_KEYDOWN) e.key.windowID = window;
      else if (e.type == SDL_WINDOWEVENT) e.window.windowID = window;
      SDL_PushEvent(&e);
    }
    ++next_;
  }
  bool done() const { return next_ >= steps_.size(); }
  // Steps pushed so far.
  std::size_t fed() const { return next_; }

 private:
  enum class Kind { Down, Move, Up };
  struct Step {
    std::uint64_t frame;
    std::vector<SDL_Event> events;
    bool alone;
  };

  SdlInputScript& Pointer(std::uint64_t frame, Kind kind, int x, int y, SDL_FingerID finger) {
    SDL_Event e{};
    if (device_ == Device::Mouse) {
      if (kind == Kind::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
      } else {
        e.type = kind == Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = kind == Kind::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
      }
    } else {
      e.type = kind == Kind::Down ? SDL_FINGERDOWN : kind == Kind::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = finger;
      // The centre of the point, as the mouse is read: the same drag lands on the same pixels.
      e.tfinger.x = (static_cast<float>(x) + 0.5f) / static_cast<float>(width_);
      e.tfinger.y = (static_cast<float>(y) + 0.5f) / static_cast<float>(height_);
      e.tfinger.pressure = 1.0f;
    }
    if (steps_.empty() || steps_.back().frame != frame || steps_.back().alone) steps_.push_back({frame, {}, false});
    steps_.back().events.push_back(e);
    return *this;
  }

  Device device_;
  int width_;
  int height_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

}  // namespace snake::app_test
