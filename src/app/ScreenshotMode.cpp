#include "app/ScreenshotMode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/ContextChoice.h"
#include "app/Session.h"
#include "app/StopSignals.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"

namespace snake::app {
using engine::services;

namespace {
// shot.png and frame 120: shot-000120.png, so a series sorts by name in the order it was drawn.
std::string SeriesFile(const std::string& file, std::uint64_t frame) {
  const std::filesystem::path path(file);
  char number[32];
  std::snprintf(number, sizeof number, "-%06llu", static_cast<unsigned long long>(frame));
  return (path.parent_path() / (path.stem().string() + number + path.extension().string())).string();
}
}  // namespace

int RunScreenshot(Session& session, float frameTime) {
  const Options& options = session.options();
  // Frames count from 1 here: --at 30 is the picture the 30th frame draws; 0 is the scene as
  // loaded, before any frame ran.
  const std::uint64_t at = options.screenshotAt.value_or(1);

  engine::WindowSettings settings = WindowSettingsFor(options, engine::DeviceProfile::Desktop());
  settings.offscreen = true;
  settings.width = 16;  // the picture has its own target; this only carries the context
  settings.height = 16;
  auto opened = engine::Window::Open(settings);
  if (!opened) {
    std::fprintf(stderr, "screenshot: %s\n", opened.error().reason.c_str());
    return 1;
  }
  const std::unique_ptr<engine::Window> context = std::move(opened).value();
  ReportFallback(*context, "screenshot");
  session.glVersion = context->glVersion();
  if (const auto fits = PictureFits(*context, services.screen.width, services.screen.height); !fits) {
    std::fprintf(stderr, "screenshot: %s\n", fits.error().reason.c_str());
    return 1;
  }
  if (const int status = session.LoadScene()) return status;

  bool written = false;
  bool failed = false;
  int finished = 0;  // what the end of the run says (outputs, a stop by a signal)
  try {
    engine::Renderer renderer;
    // Pictures are for looking at, not drawn against the clock: their edges are always smoothed.
    renderer.SetSamples(4);
    const std::uint64_t every = options.screenshotEvery.value_or(0);
    auto shoot = [&](engine::Scene& scene) {
      const engine::Bitmap shot = renderer.RenderToBitmap(scene);
      const std::string file = every ? SeriesFile(options.screenshot, session.loop().frameIndex()) : options.screenshot;
      if (const snake::Result<void> png = engine::WritePng(shot, file, StopRequested)) {
        written = true;
      } else {
        std::fprintf(stderr, "screenshot: %s\n", png.error().reason.c_str());
        failed = true;
      }
    };
    auto due = [&](std::uint64_t frame) { return frame == at || (every && frame > at && (frame - at) % every == 0); };
    if (at == 0 && services.scenes.current()) shoot(*services.scenes.current());

    const std::uint64_t frames = options.frames ? std::max(*options.frames, at) : at;
    const auto wallStart = std::chrono::steady_clock::now();
    for (std::uint64_t f = 0; f < frames && !StopSignal(); ++f) {
      engine::Scene* scene = session.loop().Update(frameTime);
      if (scene && due(session.loop().frameIndex())) shoot(*scene);
      session.loop().EndFrame();
      session.AfterFrame();
      if (failed && every) break;  // a series into a full disk would say so at every frame
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    finished = session.Finish(wall);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshot: %s\n", e.what());
    return 1;
  }
  if (!written && !failed) {
    std::fprintf(stderr, "screenshot: frame %llu was never drawn\n", static_cast<unsigned long long>(at));
  }
  if (finished != 0) return finished;
  return written && !failed ? 0 : 1;
}

}  // namespace snake::app
