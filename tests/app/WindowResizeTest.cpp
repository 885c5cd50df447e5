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

namespace {

struct Size {
  int width = 0;
  int height = 0;
};

Size ResizeFromAnotherClient(const std::string& display, ::Window window, Size to) {
  Display* other = XOpenDisplay(display.c_str());
  if (!other) return {};
  if (to.width > 0) XResizeWindow(other, window, static_cast<unsigned>(to.width), static_cast<unsigned>(to.height));
  XSync(other, False);
  XWindowAttributes seen{};
  XGetWindowAttributes(other, window, &seen);
  XCloseDisplay(other);
  return {seen.width, seen.height};
}

TEST(WindowResize, AWindowMadeLargerThanTheGameDrawsIsTakenBackToTheBound) {
  const std::unique_ptr<app_test::XvfbServer> server = app_test::StartOwnServer();
  ASSERT_TRUE(server) << "Xvfb is needed (scripts/setup installs it)";
  ::setenv("DISPLAY", server->display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  testing_support::TempDir dir;
  // A side past the bound, on a window that stays small in pixels.
  constexpr Size kMadeFromOutside{8200, 64};
  constexpr Size kBound{8192, 63};
  constexpr int kResizedAt = 10;
  constexpr int kSeenAt = 30;
  int looks = 0;
  Size screen;
  Size window;
  app::WindowModeHooks hooks;
  hooks.beforeEvents = [&](std::uint64_t) {
    engine::services.targetFrameRate = -1;
    ++looks;
    if (looks == kResizedAt) ResizeFromAnotherClient(server->display(), app_test::GameWindow(), kMadeFromOutside);
    if (looks != kSeenAt) return;
    screen = {engine::services.screen.width, engine::services.screen.height};
    window = ResizeFromAnotherClient(server->display(), app_test::GameWindow(), {});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  const app_test::RunResult run = app_test::RunWindowedProgram(
      {"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--screen", "270x480", "--frames", "100000"},
      hooks);

  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(looks, kSeenAt) << run.errors;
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
