#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/PointerDevice.h"

namespace engine {

struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;

  ~Handles() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {
constexpr const char* kNoDisplay = "no display: run with --headless, or set DISPLAY (or WAYLAND_DISPLAY)";

bool IsOffscreenDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

bool AskedForDriver(const char* name) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && name && std::strcmp(asked, name) == 0;
}

void SetContextAttributes(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (settings.offscreen) {
    // Nothing is shown, whatever the environment says: a screenshot must never pop up a window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  // Touches arrive as touches; the mouse events SDL would make from them are ignored below.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  std::unique_ptr<Window> w(new Window());
  w->handles_ = std::make_unique<Handles>();
  Handles& h = *w->handles_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = settings.offscreen ? std::string("cannot start offscreen rendering: ") + SDL_GetError() : kNoDisplay;
    return nullptr;
  }
  h.videoStarted = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver ? driver : "";
  // SDL falls back to drivers that show nothing; a player would stare at no window at all.
  if (!settings.offscreen && IsOffscreenDriver(driver) && !AskedForDriver(driver)) {
    error = kNoDisplay;
    return nullptr;
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  // The offscreen path renders into its own multisampled target; a window asks for samples.
  const int sampleChoices[] = {settings.offscreen ? 0 : 4, 0};
  for (const int samples : sampleChoices) {
    SetContextAttributes(samples);
    h.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (!h.window) continue;
    h.context = SDL_GL_CreateContext(h.window);
    if (h.context) break;
    SDL_DestroyWindow(h.window);
    h.window = nullptr;
  }
  if (!h.window || !h.context) {
    error = std::string("cannot make a window with an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed; this context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  if (settings.vsync) w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else SDL_GL_SetSwapInterval(0);
  w->UpdateDrawableSize();
  return w;
}

Window::~Window() = default;

void Window::UpdateDrawableSize() {
  SDL_GL_GetDrawableSize(handles_->window, &drawableWidth_, &drawableHeight_);
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(handles_->window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

WindowEvents Window::PollEvents(PointerDevice& device) {
  WindowEvents events;
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(handles_->window, &windowWidth, &windowHeight);
  const int oldWidth = drawableWidth_;
  const int oldHeight = drawableHeight_;
  // Window points (origin top-left, y down) to drawable pixels (origin bottom-left, y up).
  auto fromWindow = [&](int x, int y) {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    return Vec2{(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(windowHeight - y) - 0.5f) * sy};
  };
  auto fromTouch = [&](float x, float y) {
    return Vec2{x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: events.quit = true; break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) events.quit = true;
        break;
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
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) device.TouchDown(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) device.TouchMove(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) device.TouchUp(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        device.Cancel();
        minimised_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND: minimised_ = false; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            device.Cancel();
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            device.Cancel();
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateDrawableSize();
            SDL_GetWindowSize(handles_->window, &windowWidth, &windowHeight);
            break;
          default: break;
        }
        break;
      default: break;
    }
  }
  UpdateDrawableSize();
  events.resized = drawableWidth_ != oldWidth || drawableHeight_ != oldHeight;
  return events;
}

void Window::WaitForEvents(int timeoutMilliseconds) { SDL_WaitEventTimeout(nullptr, timeoutMilliseconds); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(handles_->window); }

}  // namespace engine
