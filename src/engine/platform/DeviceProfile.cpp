/*
 * Builds a profile for each kind of device, the platform macros picking one at compile time, and
 * answers from its flags: only a phone gets a safe area or a data folder here.
 */
#include "engine/platform/DeviceProfile.h"

#include <SDL.h>

namespace snake::engine {
namespace {
constexpr const char* kOrganisation = "SnakeAscent";
constexpr const char* kApplication = "snake-ascent";
}  // namespace

DeviceProfile DeviceProfile::ThisDevice() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return Phone();
#elif defined(__EMSCRIPTEN__)
  return Browser();
#else
  return Desktop();
#endif
}

DeviceProfile DeviceProfile::Phone() {
  return {.phone = true, .portraitOnly = true, .keepAwakeDuringPlay = true};
}

DeviceProfile DeviceProfile::Desktop() {
  return {};
}

DeviceProfile DeviceProfile::Browser() {
  DeviceProfile browser;
  browser.hiddenIsBackground = true;
  return browser;
}

Insets DeviceProfile::SafeAreaFor(int width, int height) const {
  if (!phone || width <= 0 || height <= 0) return {};
  auto share = [](int side, double fraction) { return static_cast<int>(side * fraction + 0.5); };
  // A 1000x2000 screen just qualifies and gets 120 and 90 pixels; at 1000x1999 it gets none.
  if (height >= 2 * width) return {share(width, 0.12), 0, share(width, 0.09), 0};
  if (width >= 2 * height) return {0, share(height, 0.12), 0, share(height, 0.12)};
  return {};
}

std::optional<std::filesystem::path> DeviceProfile::DataFolder() const {
  if (!phone) return std::nullopt;
  char* path = SDL_GetPrefPath(kOrganisation, kApplication);
  if (!path) return std::nullopt;
  std::filesystem::path folder(path);
  // SDL allocated the string, so it is freed here, once the path holds its own copy.
  SDL_free(path);
  return folder;
}

}  // namespace snake::engine
