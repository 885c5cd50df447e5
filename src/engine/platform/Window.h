#pragma once
// The game's window and its GL 3.3 core context (through SDL), or the same context with nothing
// shown, through SDL's offscreen driver, for screenshots and tests. Sizes are in pixels of the
// drawable, which on a high-DPI screen is larger than the window's size in screen points.

#include <memory>
#include <string>

namespace engine {

class PointerDevice;

struct WindowSettings {
  std::string title = "Snake Ascent";
  int width = 540;   // screen points; portrait by default
  int height = 960;
  // Render with no display at all. Otherwise a real display is required, unless SDL_VIDEODRIVER
  // names the offscreen driver on purpose.
  bool offscreen = false;
  bool vsync = true;
};

struct WindowEvents {
  bool quit = false;     // closed, or Esc
  bool resized = false;  // the drawable changed size
};

class Window {
 public:
  // nullptr and a one-line `error` when no window or no GL 3.3 context can be made here.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Minimised, hidden or without focus: the game waits.
  bool paused() const { return minimised_ || !focused_; }
  bool vsync() const { return vsync_; }
  // The display's refresh rate in hertz; 0 when unknown.
  int refreshRate() const;
  const std::string& videoDriver() const { return driver_; }

  // Handles every pending event: pointer input goes to `device`, focus and size are tracked.
  WindowEvents PollEvents(PointerDevice& device);
  // Sleeps until an event arrives or the time runs out (while paused).
  void WaitForEvents(int timeoutMilliseconds);
  void SwapBuffers();

 private:
  Window() = default;
  void UpdateDrawableSize();
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::string driver_;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  bool vsync_ = false;
  bool minimised_ = false;
  bool focused_ = true;
};

}  // namespace engine
