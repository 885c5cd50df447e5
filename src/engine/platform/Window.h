#pragma once
// The game's window and its GL context (through SDL): desktop GL 3.3 core or OpenGL ES 3.0, or
// the same with nothing shown, through SDL's offscreen driver (a browser has none: there the page's
// canvas holds the context), for screenshots and tests. Sizes
// are in pixels of the drawable, which on a high-DPI screen is larger than the window's size in
// screen points; the pointer, the canvas and every picture use the drawable.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/Result.h"
#include "engine/platform/PointerMapping.h"

namespace snake::engine {

class PointerDevice;

// Which GL the context speaks. Auto takes desktop 3.3 core and falls back to ES 3.0 when no core
// context can be made (a build for phones has ES 3.0 alone).
enum class GlApi { Auto, Core, Es3 };
const char* GlApiName(GlApi api);  // "auto", "core", "es3"

struct WindowSettings {
  std::string title = "Snake Ascent";
  int width = 540;  // screen points; portrait by default
  int height = 960;
  // Render with no display at all. Otherwise a real display is required, unless SDL_VIDEODRIVER
  // names the offscreen driver on purpose.
  bool offscreen = false;
  bool vsync = true;
  GlApi api = GlApi::Auto;
  // Phones: the window turns only between the two portrait orientations.
  bool portraitOnly = false;
  int samples = 0;  // multisampling of the window's own surface
  // Hidden and shown again (a browser's tab) are the app's background and foreground, rather
  // than a minimised window and a restored one.
  bool hiddenIsBackground = false;
};

struct WindowEvents {
  bool quit = false;         // closed, the system ending the app, or the display gone
  bool resized = false;      // the drawable changed size
  bool background = false;   // the app went to the background (the pointer is already lifted)
  bool foreground = false;   // ...and came back
  bool lowMemory = false;    // the system asks for memory back
  bool terminating = false;  // the system is ending the app: save now
  bool toggleSound = false;  // M: sound off, or on again
  bool pauseKey = false;     // Esc, or a phone's Back: the pause card opens or closes
  bool displayLost = false;  // the display connection or the window is gone from under us
};

class Window {
 public:
  // The window, or a one-line reason when no window or no GL context of the asked API can be made.
  static snake::Result<std::unique_ptr<Window>> Open(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Kept within the bound the game renders at (see DrawableBound), however large the window is made.
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // The display is gone (see DisplayGuard): the run ends, and nothing more is asked of it.
  bool displayLost() const;
  // Minimised, hidden, in the background or without focus: the game waits.
  bool paused() const { return minimised_ || background_ || !focused_; }
  // Sent to the background by the system: nothing may be drawn then (a phone ends an app whose GL
  // draws in the background).
  bool inBackground() const { return background_; }
  bool vsync() const { return vsync_; }
  // The display's refresh rate in hertz; 0 when unknown.
  int refreshRate() const;
  const std::string& videoDriver() const { return driver_; }

  // What the context is: Core or Es3, its GL_VERSION text, and the largest picture side it can
  // draw (the smaller of its renderbuffer and viewport limits).
  GlApi glApi() const { return api_; }
  const std::string& glVersion() const { return glVersion_; }
  int maxPictureSide() const { return maxPictureSide_; }
  // Why desktop GL was passed over for ES under GlApi::Auto; empty when it was not.
  const std::string& fallbackReason() const { return fallbackReason_; }

  // Handles every pending event: pointer input goes to `device`, focus, size and the app's
  // lifecycle are tracked.
  WindowEvents PollEvents(PointerDevice& device);
  // With hiddenIsBackground: called the moment the window is hidden, from inside SDL's delivery of
  // that event rather than at the next PollEvents, for a browser may freeze a hidden page before
  // it draws again. A browser delivers its events between frames, on the game's one thread.
  void SetOnHidden(std::function<void()> onHidden);
  // Sleeps until an event arrives or the time runs out (while paused).
  void WaitForEvents(int timeoutMilliseconds);
  void SwapBuffers();
  // Keeps the screen from dimming and locking (true), or lets the system decide (false).
  void KeepAwake(bool awake);
  // A phone's Back comes to the game (true, while it opens or closes the pause card), or the
  // system does with it what it always does (false: it leaves the app).
  void TakeBackKey(bool take);
  // Takes the window off the screen at once; the slower shutting down that follows (the sound
  // server draining the audio it holds, the GL teardown) then happens out of sight.
  void Hide();
  // The icon the desktop shows for the window: width x height RGBA8 pixels, top row first. Fails
  // when the system refuses it.
  snake::Result<void> SetIcon(int width, int height, const std::uint8_t* rgba);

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
  bool background_ = false;
  bool focused_ = true;
  bool hiddenIsBackground_ = false;
  bool reportedOversize_ = false;
  PixelSize oversize_;  // the size past the bound the window was last taken back from
  GlApi api_ = GlApi::Core;
  std::string glVersion_;
  int maxPictureSide_ = 0;
  std::string fallbackReason_;
};

}  // namespace snake::engine
