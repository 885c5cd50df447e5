// Under X the display can go away under a running game: the server ends, the window's client is
// killed, or another client destroys the window. Each ends the run as a quit does, with the
// recording and the summary written and exit status 0.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "InProcessRun.h"
#include "engine/services/Services.h"
#include "support/SceneTestContext.h"

// Last: Xlib's macros (None, Bool, ...) would rewrite the headers above.
#include "OwnDisplay.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace {
using app_test::GameWindow;
using app_test::XvfbServer;

enum class Loss { ServerEnds, ClientKilled, WindowDestroyed };

struct LossCase {
  const char* name;
  Loss loss;
};

void PrintTo(const LossCase& value, std::ostream* out) {
  *out << value.name;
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

// The game connects right after the probe that found the server ready has left: a server that
// started over when its last client left would refuse it now and then (more often under load).
TEST(OwnDisplay, AClientRightAfterTheLastOneLeftIsServed) {
  const std::unique_ptr<XvfbServer> server = app_test::StartOwnServer();
  ASSERT_TRUE(server) << "Xvfb is needed (scripts/setup installs it)";
  int refused = 0;
  for (int i = 0; i < 300; ++i) {
    Display* client = XOpenDisplay(server->display().c_str());
    if (!client) ++refused;
    else XCloseDisplay(client);
  }
  EXPECT_EQ(refused, 0);
}

class DisplayLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(DisplayLossTest, TheRunEndsAsAQuitDoesWithItsOutputsWritten) {
  const std::unique_ptr<XvfbServer> ours = app_test::StartOwnServer();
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
  const app_test::RunResult run =
      app_test::RunWindowedProgram({"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--screen",
                                    "270x480", "--frames", "100000", "--record", record, "--stats"},
                                   hooks);

  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("ending the run"), std::string::npos) << run.errors;
  ASSERT_TRUE(run.stats.is_object()) << "the summary is printed";
  EXPECT_LT(run.stats.value("frames", 0ull), kLostAt + 10) << "the run ends soon after";
  const std::string text = testing_support::ReadWholeFile(record);
  const auto recording = nlohmann::json::parse(text, nullptr, false);
  EXPECT_TRUE(recording.is_object() && recording.contains("events")) << "the recording is written: " << text;
}

INSTANTIATE_TEST_SUITE_P(Losses, DisplayLossTest,
                         ::testing::Values(LossCase{"ServerEnds", Loss::ServerEnds},
                                           LossCase{"ClientKilled", Loss::ClientKilled},
                                           LossCase{"WindowDestroyed", Loss::WindowDestroyed}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
