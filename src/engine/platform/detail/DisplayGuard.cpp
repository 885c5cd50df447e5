#include "engine/platform/detail/DisplayGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__ANDROID__)
#include <dlfcn.h>
#define SNAKE_GUARD_X11 1
#endif

#include <cstdio>

namespace snake::engine {

#if SNAKE_GUARD_X11
namespace {
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, IoErrorExitHandler, void*);

// Xlib's handlers are process-wide C callbacks: the one watched display lives here.
struct Watched {
  Display* display = nullptr;
  Window window = 0;
  bool lost = false;
  void* xlib = nullptr;  // held while the handlers are ours
  ErrorHandler previousError = nullptr;
  IoErrorHandler previousIoError = nullptr;
  SetErrorHandler setError = nullptr;
  SetIoErrorHandler setIoError = nullptr;
};
Watched watched;

int OnError(Display* display, XErrorEvent* error) {
  if (display == watched.display && error->resourceid == watched.window) {
    // The window was destroyed under us; every later request on it fails the same way.
    if (!watched.lost) std::fprintf(stderr, "window: the window was closed from outside; ending the run\n");
    watched.lost = true;
    return 0;
  }
  return watched.previousError ? watched.previousError(display, error) : 0;
}

int OnIoError(Display* display) {
  if (display == watched.display) {
    if (!watched.lost) std::fprintf(stderr, "window: the display connection is gone; ending the run\n");
    watched.lost = true;
    return 0;
  }
  return watched.previousIoError ? watched.previousIoError(display) : 0;
}

// Called after OnIoError instead of exit(): the connection stays dead and every later call on it
// returns at once, so the run can end on its own terms.
void OnIoErrorExit(Display*, void*) {}
}  // namespace

DisplayGuard::DisplayGuard(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loaded Xlib itself; ask that copy, without making Xlib a need of the program.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  const auto setError = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  const auto setIoError = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  const auto setIoErrorExit = reinterpret_cast<SetIoErrorExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
  // Without the exit handler (Xlib before 1.7) a lost connection cannot be survived anyway.
  if (!setError || !setIoError || !setIoErrorExit) {
    dlclose(xlib);
    return;
  }
  watched = Watched{};
  watched.xlib = xlib;
  watched.display = info.info.x11.display;
  watched.window = info.info.x11.window;
  watched.setError = setError;
  watched.setIoError = setIoError;
  watched.previousError = setError(OnError);
  watched.previousIoError = setIoError(OnIoError);
  setIoErrorExit(watched.display, OnIoErrorExit, nullptr);
}

DisplayGuard::~DisplayGuard() {
  if (!watched.display) return;
  watched.setError(watched.previousError);
  watched.setIoError(watched.previousIoError);
  dlclose(watched.xlib);
  watched = Watched{};
}

bool DisplayGuard::lost() const {
  return watched.lost;
}

#else

DisplayGuard::DisplayGuard(SDL_Window*) {}
DisplayGuard::~DisplayGuard() = default;
bool DisplayGuard::lost() const {
  return false;
}

#endif

}  // namespace snake::engine
