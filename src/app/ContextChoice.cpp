/*
 * Carries the command line's and the device's wishes into the window settings, and once a window
 * exists reports a fallback and checks the picture size against it.
 */
#include "app/ContextChoice.h"

#include <cstdio>

#include "engine/services/Pointer.h"

namespace snake::app {

engine::WindowSettings WindowSettingsFor(const Options& options, const engine::DeviceProfile& device) {
  engine::WindowSettings settings;
  // With no --gl neither branch runs and `api` keeps the default of WindowSettings.
  if (options.gl == "core") settings.api = engine::GlApi::Core;
  else if (options.gl == "es3") settings.api = engine::GlApi::Es3;
  settings.portraitOnly = device.portraitOnly;
  settings.hiddenIsBackground = device.hiddenIsBackground;
  return settings;
}

void ReportFallback(const engine::Window& window, const char* who) {
  if (!window.fallbackReason().empty()) std::fprintf(stderr, "%s: %s\n", who, window.fallbackReason().c_str());
}

snake::Result<void> PictureFits(const engine::Window& window, int width, int height) {
  // A high-DPI window has more pixels than the points it was asked for.
  if (!engine::Screen::Allowed(width, height)) {
    return snake::Error::Because(std::to_string(width) + "x" + std::to_string(height) +
                                 " pixels is more than the game draws (8192 a side and 40 megapixels)");
  }
  // The context's own limit may be tighter than the game's: with 4096 a side, 1080x1920 passes and
  // 1080x5000 fails here.
  const int side = window.maxPictureSide();
  if (width <= side && height <= side) return {};
  return snake::Error::Because(std::to_string(width) + "x" + std::to_string(height) +
                               " pixels is larger than this GL can draw (" + std::to_string(side) + " a side, " +
                               window.glVersion() + ")");
}

}  // namespace snake::app
