#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/PointerDevice.h"
#include "engine/platform/PointerMapping.h"
#include "engine/platform/detail/DisplayGuard.h"
#include "engine/platform/detail/DrawableBound.h"
#include "engine/platform/detail/GlContext.h"

namespace snake::engine {

struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  std::unique_ptr<DisplayGuard> guard;
  std::function<void()> onHidden;
  bool watching = false;

  static int Watch(void* self, SDL_Event* e) {
    auto& handles = *static_cast<Handles*>(self);
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN && handles.onHidden) handles.onHidden();
    return 0;
  }

  bool lost() const { return guard && guard->lost(); }
  void Release() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
  }
  ~Handles() {
    if (watching) SDL_DelEventWatch(Watch, this);
    // A dead display cannot be asked to take the window down: what it held goes with the process.
    if (lost()) return;
    guard.reset();
    Release();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {
// A browser has no offscreen driver; there the page's canvas carries the context, and pictures
// drawn "offscreen" go to framebuffers of that context, never to the canvas itself.
#ifdef __EMSCRIPTEN__
constexpr bool kHasOffscreenDriver = false;
#else
constexpr bool kHasOffscreenDriver = true;
#endif
constexpr const char* kNoDisplay = "no display: run with --headless, or set DISPLAY (or WAYLAND_DISPLAY)";

bool IsOffscreenDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

bool AskedForDriver(const char* name) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && name && std::strcmp(asked, name) == 0;
}

const char* ContextName(GlApi api) {
  return api == GlApi::Es3 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

// The APIs to try, in order. A build compiled against the ES headers has nothing else to offer.
std::vector<GlApi> ApisToTry(GlApi asked) {
#if SNAKE_GLES
  (void)asked;
  return {GlApi::Es3};
#else
  if (asked == GlApi::Auto) return {GlApi::Core, GlApi::Es3};
  return {asked};
#endif
}
}  // namespace

const char* GlApiName(GlApi api) {
  switch (api) {
    case GlApi::Core:
      return "core";
    case GlApi::Es3:
      return "es3";
    case GlApi::Auto:
      break;
  }
  return "auto";
}

snake::Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
#if SNAKE_GLES
  if (settings.api == GlApi::Core) {
    return snake::Error::Because("this build draws with OpenGL ES 3.0 only; --gl core is not available");
  }
#endif
  if (settings.offscreen && kHasOffscreenDriver) {
    // Nothing is shown, whatever the environment says: a screenshot must never pop up a window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  // Touches arrive as touches; the mouse events SDL makes from them are dropped in PollEvents.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (settings.portraitOnly) SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");

  std::unique_ptr<Window> w(new Window());
  w->handles_ = std::make_unique<Handles>();
  Handles& h = *w->handles_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return snake::Error::Because(settings.offscreen ? std::string("cannot start offscreen rendering: ") + SDL_GetError()
                                                    : std::string(kNoDisplay) + " (" + SDL_GetError() + ")");
  }
  h.videoStarted = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver ? driver : "";
  // SDL falls back to drivers that show nothing; a player would stare at no window at all.
  if (!settings.offscreen && IsOffscreenDriver(driver) && !AskedForDriver(driver)) {
    return snake::Error::Because(kNoDisplay);
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  // Without multisampling if the driver offers none.
  const int sampleChoices[] = {settings.samples, 0};
  std::string failures;
  for (const GlApi api : ApisToTry(settings.api)) {
    for (const int samples : sampleChoices) {
      SetContextAttributes(api, samples);
      h.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
      if (h.window) h.context = SDL_GL_CreateContext(h.window);
      if (h.context) break;
      if (samples == 0) failures = std::string(ContextName(api)) + ": " + SDL_GetError();
      h.Release();
    }
    if (!h.context) continue;
    const GlContextFacts facts = ReadCurrentContext();
    if (Satisfies(facts.version, api)) {
      w->api_ = api;
      w->glVersion_ = facts.versionText;
      w->maxPictureSide_ = facts.maxPictureSide;
      break;
    }
    // A context older than asked for (some drivers hand one out anyway) is no better than none.
    failures = std::string(ContextName(api)) + ": this GL offers only \"" + facts.versionText + "\"";
    h.Release();
  }
  if (!h.context) {
    return snake::Error::Because("cannot make a window with an " +
                                 std::string(ContextName(ApisToTry(settings.api).back())) + " context (" + failures +
                                 ")");
  }
  if (settings.api == GlApi::Auto && w->api_ == GlApi::Es3 && ApisToTry(settings.api).size() > 1) {
    w->fallbackReason_ = "no OpenGL 3.3 core context here; drawing with OpenGL ES 3.0";
  }
  h.guard = std::make_unique<DisplayGuard>(h.window);
  if (settings.vsync) w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else SDL_GL_SetSwapInterval(0);
  w->hiddenIsBackground_ = settings.hiddenIsBackground;
  // As made, unbounded: a window asked for at more than the game draws is refused by its caller.
  SDL_GL_GetDrawableSize(h.window, &w->drawableWidth_, &w->drawableHeight_);
  return w;
}

Window::~Window() = default;

bool Window::displayLost() const {
  return handles_->lost();
}

void Window::UpdateDrawableSize() {
  PixelSize real;
  SDL_GL_GetDrawableSize(handles_->window, &real.width, &real.height);
  const PixelSize bounded = BoundedDrawable(real, maxPictureSide_);
  drawableWidth_ = bounded.width;
  drawableHeight_ = bounded.height;
  if (bounded.width == real.width && bounded.height == real.height) {
    oversize_ = {};
    return;
  }
  // Made larger from outside: the window is taken back to the bound, once for each size it is
  // made (a window manager may refuse, and then the game still draws at the bound, in a corner).
  if (oversize_.width == real.width && oversize_.height == real.height) return;
  oversize_ = real;
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(handles_->window, &pointsWide, &pointsHigh);
  const double pointsPerPixel = static_cast<double>(pointsWide) / static_cast<double>(std::max(real.width, 1));
  SDL_SetWindowSize(handles_->window, std::max(1, static_cast<int>(bounded.width * pointsPerPixel)),
                    std::max(1, static_cast<int>(bounded.height * pointsPerPixel)));
  if (reportedOversize_) return;
  reportedOversize_ = true;
  std::fprintf(stderr,
               "window: made %dx%d pixels, more than the game draws (8192 a side and 40 megapixels, and what "
               "the GL can): drawn at %dx%d\n",
               real.width, real.height, bounded.width, bounded.height);
}

// Asked anew on each call, so a window moved to another display reports that display's rate.
int Window::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(handles_->window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

WindowEvents Window::PollEvents(PointerDevice& device) {
  WindowEvents events;
  if (displayLost()) {
    device.Cancel();
    events.quit = events.displayLost = true;
    return events;
  }
  PixelSize window{1, 1};
  SDL_GetWindowSize(handles_->window, &window.width, &window.height);
  const int oldWidth = drawableWidth_;
  const int oldHeight = drawableHeight_;
  const auto drawable = [&] { return PixelSize{drawableWidth_, drawableHeight_}; };
  const auto fromWindow = [&](int x, int y) { return WindowPointToDrawable(x, y, window, drawable()); };
  const auto fromTouch = [&](const SDL_TouchFingerEvent& f) { return TouchPointToDrawable(f.x, f.y, drawable()); };
  const auto goBackground = [&] {
    device.Cancel();
    if (!background_) events.background = true;
    background_ = true;
  };
  const auto goForeground = [&] {
    if (background_) events.foreground = true;
    background_ = false;
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      case SDL_KEYDOWN:
        // A held key repeats; one press is one toggle.
        if (e.key.repeat != 0) break;
        if (e.key.keysym.sym == SDLK_m) events.toggleSound = !events.toggleSound;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
            e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          events.pauseKey = !events.pauseKey;
        }
        break;
      // Mouse events that SDL made from a touch, and touches made from the mouse, are echoes of
      // an input already handled: one press is never two.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          device.MouseDown(fromWindow(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          device.MouseUp(fromWindow(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) device.MouseMove(fromWindow(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) device.TouchDown(e.tfinger.fingerId, fromTouch(e.tfinger));
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) device.TouchMove(e.tfinger.fingerId, fromTouch(e.tfinger));
        break;
      // The systems end a cancelled touch with a lift too: it releases like one.
      case SDL_FINGERUP:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) device.TouchUp(e.tfinger.fingerId, fromTouch(e.tfinger));
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        goBackground();
        break;
      case SDL_APP_WILLENTERFOREGROUND:
        break;  // not drawn yet: wait for the app to be back
      case SDL_APP_DIDENTERFOREGROUND:
        goForeground();
        break;
      case SDL_APP_LOWMEMORY:
        events.lowMemory = true;
        break;
      case SDL_APP_TERMINATING:
        device.Cancel();
        events.terminating = true;
        events.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            device.Cancel();
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_HIDDEN:
            if (hiddenIsBackground_) {
              goBackground();
              break;
            }
            [[fallthrough]];
          case SDL_WINDOWEVENT_MINIMIZED:
            device.Cancel();
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_SHOWN:
            if (hiddenIsBackground_) {
              goForeground();
              break;
            }
            [[fallthrough]];
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
            SDL_GetWindowSize(handles_->window, &window.width, &window.height);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  if (displayLost()) {
    device.Cancel();
    events.quit = events.displayLost = true;
    return events;
  }
  UpdateDrawableSize();
  events.resized = drawableWidth_ != oldWidth || drawableHeight_ != oldHeight;
  return events;
}

void Window::WaitForEvents(int timeoutMilliseconds) {
  // With no event to fill, SDL leaves the one that woke it in the queue for PollEvents.
  if (!displayLost()) SDL_WaitEventTimeout(nullptr, timeoutMilliseconds);
}

void Window::SetOnHidden(std::function<void()> onHidden) {
  if (!hiddenIsBackground_) return;
  handles_->onHidden = std::move(onHidden);
  if (!handles_->watching) SDL_AddEventWatch(Handles::Watch, handles_.get());
  handles_->watching = true;
}

void Window::SwapBuffers() {
  if (!displayLost()) SDL_GL_SwapWindow(handles_->window);
}

void Window::Hide() {
  SDL_HideWindow(handles_->window);
}

snake::Result<void> Window::SetIcon(int width, int height, const std::uint8_t* rgba) {
  // The surface only borrows the pixels; SDL copies them into the window's icon.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return snake::Error::Because(SDL_GetError());
  SDL_SetWindowIcon(handles_->window, surface);
  SDL_FreeSurface(surface);
  return {};
}

void Window::TakeBackKey(bool take) {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, take ? "1" : "0");
}

// SDL's switch covers the whole video subsystem, not this window. By default SDL holds the screen
// saver off once video starts, so passing false has an effect even before any true.
void Window::KeepAwake(bool awake) {
  if (awake) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

}  // namespace snake::engine
