#include "app/WindowMode.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "app/ContextChoice.h"
#include "app/PauseView.h"
#include "app/Session.h"
#include "app/WindowIcon.h"
#include "engine/fx/SoundSetting.h"
#include "app/StopSignals.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/PointerDevice.h"
#include "engine/render/Renderer.h"
#include "engine/platform/Window.h"
#include "engine/services/Services.h"
#include "engine/ui/FontAtlas.h"


namespace app {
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
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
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
    engine::ApplySoundSetting();
  }
  ~AudioSession() {
    if (services.audio == &device) services.audio = nullptr;
    device.Close();
  }
  engine::AudioDevice device;
};

// The app may be ended without another word once it is in the background.
void SaveProgress() {
  services.store.Flush();
  services.analytics.Flush();
}

// Everything here is built again by the frame that next needs it.
void ReleaseMemory(engine::Renderer& renderer, engine::AudioDevice& audio) {
  renderer.ReleaseCaches();
  engine::FontAtlas::ReleaseUnused();
  audio.ReleaseIdleClips();
}
}  // namespace

int RunWindowed(Session& session, const WindowModeHooks& hooks) {
  const Options& options = session.options();
  const engine::DeviceProfile profile = engine::DeviceProfile::ThisDevice();
  engine::WindowSettings settings = WindowSettingsFor(options, profile);
  if (options.screenWidth) settings.width = *options.screenWidth;
  if (options.screenHeight) settings.height = *options.screenHeight;
  std::string error;
  auto window = engine::Window::Open(settings, error);
  if (!window) {
    std::fprintf(stderr, "snake-ascent: %s\n", error.c_str());
    return 1;
  }
  ReportFallback(*window, "snake-ascent");
  ShowGameIcon(*window);
  session.glVersion = window->glVersion();
  if (!PictureFits(*window, window->drawableWidth(), window->drawableHeight(), error)) {
    std::fprintf(stderr, "snake-ascent: the window's %s\n", error.c_str());
    return 1;
  }
  services.screen.width = window->drawableWidth();
  services.screen.height = window->drawableHeight();
  if (const int status = session.LoadScene()) return status;

  AudioSession audio;
  // A replay or the built-in player owns the pointer; the mouse then feeds a pointer nobody reads.
  engine::Pointer ignored;
  engine::PointerDevice device(session.pointerScripted() ? ignored : services.pointer);
  const std::uint64_t frameLimit = options.frames.value_or(0);
  const auto wallStart = Clock::now();
  try {
    engine::Renderer renderer;
    session.render = [&](engine::Scene& scene) { renderer.Render(scene, window->drawableWidth(), window->drawableHeight()); };
    FramePacer pacer;
    pacer.Start();
    auto last = Clock::now();
    bool wasPaused = false;
    PauseView pauseView;
    bool awake = false;
    while ((frameLimit == 0 || session.loop().frameIndex() < frameLimit) && !session.autoplayDone()) {
      if (hooks.beforeEvents) hooks.beforeEvents(session.loop().frameIndex());
      const engine::WindowEvents events = window->PollEvents(device);
      if (events.background || events.terminating) SaveProgress();
      if (events.lowMemory) ReleaseMemory(renderer, audio.device);
      if (hooks.afterEvents) hooks.afterEvents(renderer);
      if (profile.keepAwakeDuringPlay && awake == window->paused()) {
        awake = !window->paused();
        window->KeepAwake(awake);
      }
      if (events.quit || StopSignal()) {
        // Gone from the screen now; closing the sound can take the sound server a second or two
        // (it plays out what it holds, most of all just after the device opened).
        window->Hide();
        break;
      }
      if (events.toggleSound) engine::ToggleSoundMuted();
      if (events.resized) {
        services.screen.width = window->drawableWidth();
        services.screen.height = window->drawableHeight();
      }
      audio.device.SetPaused(window->paused());
      if (window->paused()) {
        if (!window->inBackground() && pauseView.WhilePaused(services.scenes.current(), events.resized)) {
          renderer.Render(*services.scenes.current(), window->drawableWidth(), window->drawableHeight());
          window->SwapBuffers();
        }
        window->WaitForEvents(kPausedWaitMilliseconds);
        wasPaused = true;
        continue;
      }
      const auto now = Clock::now();
      // Time spent away is not game time: the first frame back is a short one. A run that records
      // or replays takes the headless frame time, so its recording plays the same run anywhere.
      float dt = wasPaused ? 0.0f : std::chrono::duration<float>(now - last).count();
      if (!options.record.empty() || session.replaying()) dt = kFixedFrameTime;
      last = now;
      wasPaused = false;
      pauseView.Resume(services.scenes.current());
      session.loop().RunFrame(dt);
      session.AfterFrame();
      window->SwapBuffers();
      const int target = services.targetFrameRate;
      const int refresh = window->refreshRate();
      pacer.Wait(target, window->vsync() && refresh > 0 && refresh <= target + 1);
    }
    session.render = nullptr;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snake-ascent: %s\n", e.what());
    return 1;
  }
  return session.Finish(std::chrono::duration<double>(Clock::now() - wallStart).count());
}

}  // namespace app
