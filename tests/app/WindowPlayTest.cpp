// Whole runs in a (hidden) window, fed by real SDL events: a finger steers as the mouse does, and
// the app's lifecycle pauses, saves and ends the game as a phone expects.

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "InProcessRun.h"
#include "SdlInputScript.h"
#include "engine/platform/AudioDevice.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using app_test::RunResult;
using app_test::SdlInputScript;
using engine::services;
using testing_support::ReadWholeFile;

// Powers of two, so a finger's 0..1 position lands on exactly the pixel the mouse gives.
constexpr int kWidth = 512;
constexpr int kHeight = 1024;
constexpr const char* kHead = "Snake/HeadAnchor/Head";

// A tap that starts the level, then a drag up and to the right, held, then lifted.
SdlInputScript TapAndDrag(SdlInputScript::Device device) {
  SdlInputScript script(device, kWidth, kHeight);
  script.Press(10, 256, 800).Release(12, 256, 800);
  script.Press(30, 256, 800);
  for (int k = 1; k <= 40; ++k) script.Move(30 + static_cast<std::uint64_t>(k), 256 + k, 800 - 6 * k);
  script.Release(110, 296, 560);
  return script;
}

struct WindowRun {
  RunResult result;
  std::string recording;
};

// `onEvents`, when given, sees each frame's renderer after the window's answer to its events.
WindowRun PlayInWindow(SdlInputScript& script, std::uint64_t frames, std::vector<std::string> extra = {},
                       std::function<void(const engine::Renderer&)> onEvents = nullptr,
                       std::vector<std::uint64_t>* looks = nullptr, app_test::WindowRunner runner = app::RunWindowed) {
  testing_support::TempDir dir;
  const std::string record = (dir.path() / "input.json").string();
  std::vector<std::string> args = {"--content",  SNAKE_CONTENT_DIR,
                                   "--data-dir", dir.path().string(),
                                   "--screen",   "512x1024",
                                   "--frames",   std::to_string(frames),
                                   "--record",   record,
                                   "--stats",    "--watch",
                                   kHead};
  args.insert(args.end(), extra.begin(), extra.end());
  app::WindowModeHooks hooks;
  hooks.beforeEvents = [&](std::uint64_t frame) {
    services.targetFrameRate = -1;  // no need to wait for the clock: --record fixes each frame's time
    if (looks) looks->push_back(frame);
    script.Feed(frame);
  };
  hooks.afterEvents = onEvents;
  WindowRun run;
  run.result = app_test::RunWindowedProgram(args, hooks, runner);
  run.recording = ReadWholeFile(record);
  return run;
}

nlohmann::json EndState(const RunResult& run) {
  nlohmann::json state = run.stats;
  // The wall clock's figures differ from run to run.
  if (state.is_object()) {
    state.erase("wall_seconds");
    state.erase("frame_times");
  }
  return state;
}

TEST(WindowPlay, AFingerDragSteersTheSameAsTheSameDragWithTheMouse) {
  SdlInputScript mouse = TapAndDrag(SdlInputScript::Device::Mouse);
  SdlInputScript finger = TapAndDrag(SdlInputScript::Device::Finger);
  SdlInputScript nothing(SdlInputScript::Device::Finger, kWidth, kHeight);
  const WindowRun withMouse = PlayInWindow(mouse, 150);
  const WindowRun withFinger = PlayInWindow(finger, 150);
  const WindowRun idle = PlayInWindow(nothing, 150);

  ASSERT_EQ(withMouse.result.status, 0) << withMouse.result.errors;
  ASSERT_EQ(withFinger.result.status, 0) << withFinger.result.errors;
  EXPECT_TRUE(mouse.done() && finger.done());
  EXPECT_EQ(EndState(withFinger.result), EndState(withMouse.result));
  EXPECT_EQ(withFinger.recording, withMouse.recording);
  // And the drag did steer: the head is not where it rests.
  EXPECT_NE(withFinger.result.stats["watch"][kHead]["position"], idle.result.stats["watch"][kHead]["position"]);
  EXPECT_EQ(withFinger.result.stats["analytics"].size(), 1u) << "the tap started the level";
}

nlohmann::json RecordedEvents(const WindowRun& run) {
  return nlohmann::json::parse(run.recording, nullptr, false).value("events", nlohmann::json::array());
}

TEST(WindowPlay, TheBackgroundLiftsTheFingerAndStopsTheGameUntilItComesBack) {
  SdlInputScript script(SdlInputScript::Device::Finger, kWidth, kHeight);
  script.Press(10, 256, 800).Release(12, 256, 800).Press(30, 256, 800);
  for (int k = 1; k <= 20; ++k) script.Move(30 + static_cast<std::uint64_t>(k), 256, 800 - 6 * k);
  script.App(60, SDL_APP_WILLENTERBACKGROUND).App(60, SDL_APP_DIDENTERBACKGROUND);
  script.App(60, SDL_APP_WILLENTERFOREGROUND).App(60, SDL_APP_DIDENTERFOREGROUND);
  script.Release(80, 256, 600);  // the lift the system never delivered in time
  std::vector<std::uint64_t> looks;
  const WindowRun run = PlayInWindow(script, 120, {}, nullptr, &looks);

  ASSERT_EQ(run.result.status, 0) << run.result.errors;
  EXPECT_TRUE(script.done());
  // Four looks at the events while away, and not one frame ran in between.
  EXPECT_EQ(std::count(looks.begin(), looks.end(), 60u), 5) << "frame 60 itself, then each message";
  // No game time went by in the background, and play went on after it.
  EXPECT_EQ(run.result.stats.value("frames", 0u), 120u);
  EXPECT_NEAR(run.result.stats.value("game_seconds", 0.0), 2.0, 1e-4);
  // The finger was lifted as the app left, and nothing pressed again.
  const nlohmann::json events = RecordedEvents(run);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().value("frame", 0u), 60u) << events.dump();
  EXPECT_EQ(events.back().value("down", true), false) << events.dump();
}

// A browser calls the steps from its own frame callback: the same script plays the same run, the
// trip to the background and back included (its messages come after the drag: at frame 111).
TEST(WindowPlay, StepsCalledByAHostPlayTheSameRunAsTheDesktopLoop) {
  const auto script = [] {
    SdlInputScript s = TapAndDrag(SdlInputScript::Device::Finger);
    s.App(50, SDL_APP_DIDENTERBACKGROUND).App(52, SDL_APP_DIDENTERFOREGROUND);
    return s;
  };
  SdlInputScript forLoop = script();
  SdlInputScript forHost = script();
  std::vector<std::uint64_t> hostLooks;
  const WindowRun loop = PlayInWindow(forLoop, 150);
  const WindowRun host = PlayInWindow(forHost, 150, {}, nullptr, &hostLooks, app_test::StepAsAHostDoes);

  ASSERT_EQ(host.result.status, 0) << host.result.errors;
  EXPECT_TRUE(forHost.done());
  EXPECT_EQ(host.result.stats.value("frames", 0u), 150u);
  EXPECT_EQ(EndState(host.result), EndState(loop.result));
  EXPECT_EQ(host.recording, loop.recording);
  // Away, the host kept calling and no frame ran: each look at frame 111 handed over one message.
  EXPECT_GE(std::count(hostLooks.begin(), hostLooks.end(), 111u), 2);
}

// A browser runs no step while its page is hidden: the trip away and back reaches the game in one
// look, and the time spent away is still no game time.
TEST(WindowPlay, AwayAndBackWithinOneLookRunsNoGameTimeForTheTimeAway) {
  constexpr double kAway = 1.0;
  testing_support::TempDir dir;
  app::WindowModeHooks hooks;
  hooks.beforeEvents = [&](std::uint64_t frame) {
    services.targetFrameRate = -1;
    if (frame != 10) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(kAway));
    for (const Uint32 type : {SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
      SDL_Event e{};
      e.type = type;
      SDL_PushEvent(&e);
    }
  };
  const RunResult run = app_test::RunWindowedProgram({"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(),
                                                      "--screen", "256x512", "--frames", "20", "--stats"},
                                                     hooks, app_test::StepAsAHostDoes);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.stats.value("frames", 0u), 20u);
  // Game time follows the clock between frames; it leaves out all of the time away.
  EXPECT_GE(run.stats.value("wall_seconds", 0.0) - run.stats.value("game_seconds", 0.0), kAway - 0.01)
      << run.stats.dump();
}

TEST(WindowPlay, ARunThatCannotStartHasNoStepsAndFinishesWithItsFailure) {
  testing_support::TempDir dir;
  bool stepped = true;
  int secondFinish = -1;
  // The scene is not there: the window opens, the scene does not load.
  const std::vector<std::string> args = {"--content",  SNAKE_CONTENT_DIR,
                                         "--scene",    "scenes/missing.json",
                                         "--data-dir", dir.path().string(),
                                         "--screen",   "256x512",
                                         "--frames",   "5",
                                         "--stats"};
  const RunResult run = app_test::RunProgramWith(args, [&](const app::Options& options) {
    app::Session session(options);
    if (const int status = session.Prepare(nullptr)) return status;
    const auto windowRun = app::WindowRun::Start(session);
    stepped = windowRun->Step();
    const int status = windowRun->Finish();
    secondFinish = windowRun->Finish();
    return status;
  });
  const RunResult loop = app_test::RunWindowedProgram(args, {});

  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.status, loop.status);
  EXPECT_EQ(run.errors, loop.errors);
  EXPECT_FALSE(stepped);
  EXPECT_EQ(secondFinish, run.status);
  EXPECT_TRUE(run.stats.is_null()) << "no stats from a run that never started: " << run.stats.dump();
}

TEST(WindowPlay, TheSystemEndingTheAppEndsTheRunAsAQuitDoesWithItsOutputs) {
  SdlInputScript script(SdlInputScript::Device::Finger, kWidth, kHeight);
  script.Press(10, 256, 800).Release(12, 256, 800).Press(20, 256, 800).Move(25, 256, 700);
  script.App(40, SDL_APP_TERMINATING);
  const WindowRun run = PlayInWindow(script, 1000);

  ASSERT_EQ(run.result.status, 0) << run.result.errors;
  EXPECT_EQ(run.result.stats.value("frames", 0u), 40u);
  const nlohmann::json events = RecordedEvents(run);
  EXPECT_FALSE(events.empty()) << "the recording is written: " << run.recording;
  EXPECT_EQ(run.result.stats["analytics"].size(), 1u);
}

TEST(WindowPlay, LowMemoryFreesWhatIsBuiltAgainAndThePlayGoesOnUnchanged) {
  SdlInputScript plain = TapAndDrag(SdlInputScript::Device::Finger);
  SdlInputScript squeezed = TapAndDrag(SdlInputScript::Device::Finger);
  squeezed.App(60, SDL_APP_LOWMEMORY);
  const WindowRun reference = PlayInWindow(plain, 150);
  bool released = false;
  int clipsLeft = -1;
  const WindowRun run = PlayInWindow(squeezed, 150, {}, [&](const engine::Renderer& renderer) {
    if (released || !squeezed.done()) return;
    released = true;
    const auto cached = renderer.cachedResources();
    EXPECT_EQ(cached.meshes + cached.textures + cached.shaders, 0);
    // The music streams and is no clip.
    if (auto* audio = dynamic_cast<engine::AudioDevice*>(services.audio)) {
      clipsLeft = audio->clipCount() - (audio->playingCount() - (audio->musicPlaying() ? 1 : 0));
    }
  });

  ASSERT_EQ(run.result.status, 0) << run.result.errors;
  EXPECT_TRUE(released);
  EXPECT_LE(clipsLeft, 0) << "no silent clip is kept";
  EXPECT_EQ(EndState(run.result), EndState(reference.result));
  EXPECT_EQ(run.recording, reference.recording);
}

// The built-in player finishes a level in a window; a progress write that failed gets its next
// try when the app goes to the background, and the process killed right after has lost nothing.
// The game runs in a process of its own, started afresh (a death test in the "threadsafe" style
// runs the test binary again), so no state of earlier tests in this one can reach it.
void PlayUntilKilledAfterTheBackground(const std::filesystem::path& dir) {
  const std::filesystem::path progress = dir / engine::PersistentStore::kFileName;
  SdlInputScript script(SdlInputScript::Device::Finger, kWidth, kHeight);
  bool sentAway = false;
  app::WindowModeHooks hooks;
  hooks.beforeEvents = [&](std::uint64_t frame) {
    services.targetFrameRate = -1;
    std::error_code ec;
    // A folder in the file's place makes the level's save fail when it comes.
    if (frame == 1) std::filesystem::create_directories(progress / "blocker", ec);
    if (sentAway) ::raise(SIGKILL);
    if (services.analytics.completedLevels() >= 1) {
      std::filesystem::remove_all(progress, ec);
      script.App(frame, SDL_APP_DIDENTERBACKGROUND);
      sentAway = true;
    }
    script.Feed(frame);
  };
  app_test::RunWindowedProgram({"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.string(), "--screen", "256x512",
                                "--autoplay", "--record", (dir / "input.json").string(), "--frames", "6000"},
                               hooks);
  std::fprintf(stderr, "never sent to the background: the level was not finished\n");
  std::exit(3);
}

TEST(WindowPlay, KilledRightAfterTheBackgroundTheProgressAndAnalyticsAreKept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing_support::TempDir made;
  // The child runs this body again and makes a folder of its own: both use the parent's.
  ::setenv("SNAKE_KILLED_RUN_DIR", made.path().c_str(), 0);
  const std::filesystem::path dir = std::getenv("SNAKE_KILLED_RUN_DIR");
  const std::filesystem::path progress = dir / engine::PersistentStore::kFileName;
  EXPECT_EXIT(PlayUntilKilledAfterTheBackground(dir), testing::KilledBySignal(SIGKILL), "");
  ::unsetenv("SNAKE_KILLED_RUN_DIR");

  engine::PersistentStore store;
  store.Open(dir);
  EXPECT_EQ(store.GetInt("level", 1), 2) << ReadWholeFile(progress);
  std::istringstream lines(ReadWholeFile(dir / engine::AnalyticsReporter::kFileName));
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line, nullptr, false));
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].value("event", ""), "level_started");
  EXPECT_EQ(events[1].value("event", ""), "level_finished");
  EXPECT_EQ(events[1].value("completed", false), true);
}

}  // namespace
