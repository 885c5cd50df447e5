// Another X client (a window manager, a script) makes the game's window larger than the game
// draws: the window is taken back to the bound and the game draws at it, said once, instead of
// growing its drawable, its targets and its canvas with the window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "InProcessRun.h"
#include "engine/services/Services.h"
#include "support/SceneTestContext.h"

// Last: Xlib's macros (None, Bool, ...) would rewrite the headers above.
#include "OwnDisplay.h"

using namespace snake;

namespace {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// Another client of the same server, as a window manager or a script would be.
class OtherClient {
 public:
  explicit OtherClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
  ~OtherClient() {
    if (display_) XCloseDisplay(display_);
  }
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  bool connected() const { return display_ != nullptr; }
  void Resize(::Window window, Size to) {
    XResizeWindow(display_, window, static_cast<unsigned>(to.width), static_cast<unsigned>(to.height));
    XSync(display_, False);
  }
  Size SizeOf(::Window window) {
    XWindowAttributes seen{};
    XGetWindowAttributes(display_, window, &seen);
    return {seen.width, seen.height};
  }

 private:
  Display* display_;
};

TEST(WindowResize, AWindowMadeLargerThanTheGameDrawsIsTakenBackToTheBound) {
  const std::unique_ptr<app_test::XvfbServer> server = app_test::StartOwnServer();
  ASSERT_TRUE(server) << "Xvfb is needed (scripts/setup installs it)";
  ::setenv("DISPLAY", server->display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  OtherClient other(server->display());
  ASSERT_TRUE(other.connected());
  testing_support::TempDir dir;
  // A side past the bound, on a window that stays small in pixels.
  constexpr Size kMadeFromOutside{8200, 64};
  constexpr Size kBound{8192, 63};
  constexpr int kResizedAt = 10;
  // The events of the resize and of the game's answer come when the server sends them: looked
  // for at every step after, for as many steps as a loaded machine could need.
  constexpr int kLastLook = 3000;
  int looks = 0;
  Size screen;
  Size window;
  app::WindowModeHooks hooks;
  hooks.beforeEvents = [&](std::uint64_t) {
    engine::services.targetFrameRate = -1;
    ++looks;
    if (looks < kResizedAt) return;
    if (looks == kResizedAt) {
      other.Resize(app_test::GameWindow(), kMadeFromOutside);
      return;
    }
    screen = {engine::services.screen.width, engine::services.screen.height};
    window = other.SizeOf(app_test::GameWindow());
    if ((screen == kBound && window == kBound) || looks == kLastLook) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  const app_test::RunResult run = app_test::RunWindowedProgram(
      {"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--screen", "270x480", "--frames", "100000"},
      hooks);

  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_GT(looks, kResizedAt) << run.errors;
  EXPECT_EQ(screen.width, kBound.width);
  EXPECT_EQ(screen.height, kBound.height);
  EXPECT_EQ(window.width, kBound.width) << "the window itself is taken back";
  EXPECT_EQ(window.height, kBound.height);
  const std::string said =
      "window: made 8200x64 pixels, more than the game draws (8192 a side and 40 megapixels, and what the GL can): "
      "drawn at 8192x63\n";
  const std::size_t at = run.errors.find(said);
  EXPECT_NE(at, std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("window: made", at + 1), std::string::npos) << "said once: " << run.errors;
}

}  // namespace
