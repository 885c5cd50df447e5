// Under X the display can go away under a running game: the server ends, the window's client is
// killed, or another client destroys the window. Each ends the run as a quit does, with the
// recording and the summary written and exit status 0.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "InProcessRun.h"
#include "XvfbServer.h"
#include "engine/services/Services.h"
#include "support/SceneTestContext.h"

// Last: Xlib's macros (None, Bool, ...) would rewrite the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {
using app_test::XvfbServer;

enum class Loss { ServerEnds, ClientKilled, WindowDestroyed };

struct LossCase {
  const char* name;
  Loss loss;
};

Window GameWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

// What another client (a window manager, xkill) does to the game's window.
void FromAnotherClient(const std::string& display, Loss loss, Window window) {
  Display* other = XOpenDisplay(display.c_str());
  ASSERT_NE(other, nullptr);
  if (loss == Loss::ClientKilled) XKillClient(other, window);
  else XDestroyWindow(other, window);
  XSync(other, False);
  XCloseDisplay(other);
}

// The server is up once a client gets in, and it is ours when its screen is as wide as asked.
bool Serving(const XvfbServer& server) {
  for (int attempt = 0; attempt < 50; ++attempt) {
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
std::unique_ptr<XvfbServer> StartServer() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto server = std::make_unique<XvfbServer>();
    if (!server->display().empty() && Serving(*server)) return server;
  }
  return nullptr;
}

class DisplayLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(DisplayLossTest, TheRunEndsAsAQuitDoesWithItsOutputsWritten) {
  const std::unique_ptr<XvfbServer> ours = StartServer();
  ASSERT_TRUE(ours) << "Xvfb is needed (scripts/setup installs it)";
  XvfbServer& server = *ours;
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  testing_support::TempDir dir;
  const std::string record = (dir.path() / "input.json").string();
  // Counted in looks at the events rather than frames, so a window the server holds paused (no
  // window manager gives it focus) loses its display all the same.
  constexpr std::uint64_t kLostAt = 30;
  std::uint64_t looks = 0;
  app::WindowModeHooks hooks;
  hooks.beforeEvents = [&](std::uint64_t) {
    engine::services.targetFrameRate = -1;
    if (++looks != kLostAt) return;
    if (GetParam().loss == Loss::ServerEnds) server.Kill();
    else FromAnotherClient(server.display(), GetParam().loss, GameWindow());
  };
  const app_test::RunResult run = app_test::RunWindowedProgram(
      {"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--screen", "270x480", "--frames", "100000",
       "--record", record, "--stats"},
      hooks);

  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("ending the run"), std::string::npos) << run.errors;
  ASSERT_TRUE(run.stats.is_object()) << "the summary is printed";
  EXPECT_LT(run.stats.value("frames", 0ull), kLostAt + 10) << "the run ends soon after";
  std::ifstream in(record);
  std::ostringstream text;
  text << in.rdbuf();
  const auto recording = nlohmann::json::parse(text.str(), nullptr, false);
  EXPECT_TRUE(recording.is_object() && recording.contains("events")) << "the recording is written: " << text.str();
}

INSTANTIATE_TEST_SUITE_P(Losses, DisplayLossTest,
                         ::testing::Values(LossCase{"ServerEnds", Loss::ServerEnds},
                                           LossCase{"ClientKilled", Loss::ClientKilled},
                                           LossCase{"WindowDestroyed", Loss::WindowDestroyed}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
