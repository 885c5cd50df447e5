#pragma once
// A private X server that is known to serve this test, and the game window as another X client
// sees it. Include it last: Xlib's macros (None, Bool, ...) would rewrite the headers after it.

#include <unistd.h>

#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "XvfbServer.h"

namespace snake::app_test {

// The server is up once a client gets in, and it is ours when its screen is as wide as asked.
// A loaded machine may take seconds to start one: it is given ten.
inline bool Serving(const XvfbServer& server) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (Display* probe = XOpenDisplay(server.display().c_str())) {
      const int width = DisplayWidth(probe, 0);
      XCloseDisplay(probe);
      return width == server.width();
    }
    ::usleep(100 * 1000);
  }
  return false;
}

// Our own server, on the second or third try when another test's took its number.
inline std::unique_ptr<XvfbServer> StartOwnServer() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto server = std::make_unique<XvfbServer>();
    if (!server->display().empty() && Serving(*server)) return server;
  }
  return nullptr;
}

// The X window of the game's GL window in this process; 0 when there is none.
inline ::Window GameWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

}  // namespace snake::app_test
