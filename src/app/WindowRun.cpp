#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

#include "app/ContextChoice.h"
#include "app/PauseView.h"
#include "app/PlayerPause.h"
#include "app/Session.h"
#include "app/StopSignals.h"
#include "app/WindowIcon.h"
#include "app/WindowMode.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/HapticDevice.h"
#include "engine/platform/PointerDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "engine/ui/FontAtlas.h"
#include "game/SoundSetting.h"

namespace snake::app {
using engine::services;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kPausedWaitMilliseconds = 100;
constexpr float kFixedFrameTime = 1.0f / 60.0f;

// Keeps the frame rate at or below the target when vsync alone does not (no vsync, or a display
// faster than the target).
class FramePacer {
 public:
  void Start() { next_ = Clock::now(); }
  void Wait(int targetFrameRate, bool vsyncMatchesTarget) {
    if (targetFrameRate <= 0 || vsyncMatchesTarget) return;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    next_ += period;
    const auto now = Clock::now();
    // A frame that ran late starts a new schedule rather than rushing to catch up.
    if (next_ < now - period) next_ = now;
    else std::this_thread::sleep_until(next_);
  }

 private:
  Clock::time_point next_;
};

// The window's sound: the device is open and in the services for as long as this lives, muted
// or not as the player last chose.
struct AudioSession {
  AudioSession() {
    if (!device.Open()) return;
    services.audio = &device;
    game::ApplySoundSetting();
  }
  ~AudioSession() {
    if (services.audio == &device) services.audio = nullptr;
    device.Close();
  }
  AudioSession(const AudioSession&) = delete;
  AudioSession& operator=(const AudioSession&) = delete;
  engine::AudioDevice device;
};

// The window's vibration: a game controller's rumble or a phone's vibrator, when there is one,
// in the services for as long as this lives.
struct HapticSession {
  HapticSession() {
    if (device.Open()) services.haptics = &device;
  }
  ~HapticSession() {
    if (services.haptics == &device) services.haptics = &engine::NullHapticOutput::Instance();
  }
  HapticSession(const HapticSession&) = delete;
  HapticSession& operator=(const HapticSession&) = delete;
  engine::HapticDevice device;
};

// The app may be ended without another word once it is in the background.
void SaveProgress() {
  // Their failures are reported where they happen, and play goes on.
  (void)services.store.Flush();
  (void)services.analytics.Flush();
}

// Everything here is built again by the frame that next needs it.
void ReleaseMemory(engine::Renderer& renderer, engine::AudioDevice& audio) {
  renderer.ReleaseCaches();
  engine::FontAtlas::ReleaseUnused();
  audio.ReleaseIdleClips();
}
}  // namespace

// Declared in the order it is made; it is taken apart in reverse, the renderer first, while the
// window's context still stands.
struct WindowRun::State {
  State(Session& s, const WindowModeHooks& h) : session(s), hooks(h) {}

  // The failure that stopped the start, or 0 once the run can step.
  int Open();
  bool Pass();
  // The screen's size and the edges a notch or a bar may hide, from the window.
  void TakeScreen();
  // What the first frame does without, made once it is on the screen.
  void AfterFirstFrame();
  bool Running() const {
    const std::uint64_t frameLimit = session.options().frames.value_or(0);
    return (frameLimit == 0 || session.loop().frameIndex() < frameLimit) && !session.autoplayDone();
  }

  Session& session;
  const WindowModeHooks hooks;
  const engine::DeviceProfile profile = engine::DeviceProfile::ThisDevice();
  std::unique_ptr<engine::Window> window;
  std::optional<AudioSession> audio;
  std::optional<HapticSession> haptics;
  // A replay or the built-in player owns the pointer; the mouse then feeds a pointer nobody reads.
  engine::Pointer ignored;
  std::optional<engine::PointerDevice> device;
  std::optional<PlayerPause> playerPause;  // takes its presses from the device
  Clock::time_point wallStart;
  std::unique_ptr<engine::Renderer> renderer;
  FramePacer pacer;
  Clock::time_point last;
  bool frameBefore = false;  // the frame before this one ran, with no pause in between
  PauseView pauseView;
  bool wasPaused = false;
  bool backKeyTaken = false;
  bool pausedLastStep = false;
  bool awake = false;
  bool firstFrameShown = false;
  int status = 0;     // a failure to start or to run; the exit status once finished
  bool over = false;  // no more steps
  bool finished = false;
};

int WindowRun::State::Open() {
  const Options& options = session.options();
  engine::WindowSettings settings = WindowSettingsFor(options, profile);
  if (options.screenWidth) settings.width = *options.screenWidth;
  if (options.screenHeight) settings.height = *options.screenHeight;
  auto opened = engine::Window::Open(settings);
  if (!opened) {
    std::fprintf(stderr, "snake-ascent: %s\n", opened.error().reason.c_str());
    return 1;
  }
  window = std::move(opened).value();
  ReportFallback(*window, "snake-ascent");
  window->SetOnHidden(SaveProgress);
  session.glVersion = window->glVersion();
  if (const auto fits = PictureFits(*window, window->drawableWidth(), window->drawableHeight()); !fits) {
    std::fprintf(stderr, "snake-ascent: the window's %s\n", fits.error().reason.c_str());
    return 1;
  }
  TakeScreen();
  if (const int loadFailure = session.LoadScene()) return loadFailure;

  audio.emplace();
  session.frameTimes.emplace();
  device.emplace(session.pointerScripted() ? ignored : services.pointer);
  playerPause.emplace(*device);
  wallStart = Clock::now();
  try {
    renderer = std::make_unique<engine::Renderer>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snake-ascent: %s\n", e.what());
    return 1;
  }
  pacer.Start();
  last = Clock::now();
  return 0;
}

void WindowRun::State::AfterFirstFrame() {
  if (firstFrameShown) return;
  firstFrameShown = true;
  // Nothing vibrates in the first frame, and the icon is the window's looks only.
  ShowGameIcon(*window);
  haptics.emplace();
}

void WindowRun::State::TakeScreen() {
  const int width = window->drawableWidth();
  const int height = window->drawableHeight();
  services.screen = {width, height, session.options().safeArea.value_or(profile.SafeAreaFor(width, height))};
}

bool WindowRun::State::Pass() {
  pausedLastStep = false;
  if (!Running()) return false;
  if (hooks.beforeEvents) hooks.beforeEvents(session.loop().frameIndex());
  const engine::WindowEvents events = window->PollEvents(*device);
  if (events.background || events.terminating) SaveProgress();
  if (events.lowMemory) ReleaseMemory(*renderer, audio->device);
  if (hooks.afterEvents) hooks.afterEvents(*renderer);
  if (profile.keepAwakeDuringPlay && awake == window->paused()) {
    awake = !window->paused();
    window->KeepAwake(awake);
  }
  if (events.quit || StopSignal()) {
    // Gone from the screen now; closing the sound can take the sound server a second or two
    // (it plays out what it holds, most of all just after the device opened).
    window->Hide();
    return false;
  }
  if (events.toggleSound) {
    game::ToggleSoundMuted();
    playerPause->SettingSwitched();
  }
  if (events.pauseKey) playerPause->Key();
  // Back belongs to the game only where it opens or closes the card; elsewhere it leaves the app.
  if (const bool takeBack = playerPause->open() || playerPause->CanOpen(); takeBack != backKeyTaken) {
    backKeyTaken = takeBack;
    window->TakeBackKey(takeBack);
  }
  if (events.resized) TakeScreen();
  // The player's pause holds the game as a lost focus does.
  const bool paused = window->paused() || playerPause->open();
  audio->device.SetPaused(paused);
  if (paused) {
    if (!wasPaused) services.haptics->Stop();
    frameBefore = false;
    const PauseView::Shows shows = playerPause->open() ? PauseView::Shows::Card : PauseView::Shows::Overlays;
    const bool redraw = playerPause->TakeChanged() || events.resized;
    if (!window->inBackground() && pauseView.WhilePaused(services.scenes.current(), redraw, shows)) {
      renderer->Render(*services.scenes.current());
      window->SwapBuffers();
      AfterFirstFrame();
    }
    wasPaused = true;
    pausedLastStep = true;
    return true;
  }
  // Away and back within one look (a browser runs no step while its page is hidden): that time
  // was spent away all the same.
  if (events.background || events.foreground) wasPaused = true;
  const auto now = Clock::now();
  // Time spent away is not game time: the first frame back is a short one. A run that records
  // or replays takes the headless frame time, so its recording plays the same run anywhere.
  float dt = wasPaused ? 0.0f : std::chrono::duration<float>(now - last).count();
  if (frameBefore) session.frameTimes->Add(std::chrono::duration<double, std::milli>(now - last).count());
  frameBefore = true;
  if (!session.options().record.empty() || session.replaying()) dt = kFixedFrameTime;
  last = now;
  wasPaused = false;
  pauseView.Resume(services.scenes.current());
  if (engine::Scene* scene = session.loop().Update(dt)) renderer->Render(*scene);
  session.loop().EndFrame();
  session.AfterFrame();
  window->SwapBuffers();
  AfterFirstFrame();
  return true;
}

WindowRun::WindowRun(std::unique_ptr<State> state) : state_(std::move(state)) {}
WindowRun::~WindowRun() = default;

std::unique_ptr<WindowRun> WindowRun::Start(Session& session, const WindowModeHooks& hooks) {
  auto state = std::make_unique<State>(session, hooks);
  state->status = state->Open();
  state->over = state->status != 0;
  return std::unique_ptr<WindowRun>(new WindowRun(std::move(state)));
}

bool WindowRun::Step() {
  State& s = *state_;
  if (s.over) return false;
  try {
    s.over = !s.Pass();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snake-ascent: %s\n", e.what());
    s.status = 1;
    s.over = true;
  }
  return !s.over;
}

void WindowRun::WaitForNextStep() {
  State& s = *state_;
  if (s.over) return;
  if (s.pausedLastStep) {
    s.window->WaitForEvents(kPausedWaitMilliseconds);
    return;
  }
  const int target = services.targetFrameRate;
  const int refresh = s.window->refreshRate();
  s.pacer.Wait(target, s.window->vsync() && refresh > 0 && refresh <= target + 1);
}

int WindowRun::Finish() {
  State& s = *state_;
  if (s.finished) return s.status;
  s.finished = true;
  s.over = true;
  s.renderer.reset();
  // A run that failed ends without the scene's wrap-up, as it always has.
  if (s.status == 0) s.status = s.session.Finish(std::chrono::duration<double>(Clock::now() - s.wallStart).count());
  return s.status;
}

}  // namespace snake::app
