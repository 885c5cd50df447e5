#include "engine/platform/DeviceProfile.h"

#include <SDL.h>

namespace engine {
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

DeviceProfile DeviceProfile::Phone() { return {.phone = true, .portraitOnly = true, .keepAwakeDuringPlay = true}; }

DeviceProfile DeviceProfile::Desktop() { return {}; }

DeviceProfile DeviceProfile::Browser() {
  DeviceProfile browser;
  browser.hiddenIsBackground = true;
  return browser;
}

std::optional<std::filesystem::path> DeviceProfile::DataFolder() const {
  if (!phone) return std::nullopt;
  char* path = SDL_GetPrefPath(kOrganisation, kApplication);
  if (!path) return std::nullopt;
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

}  // namespace engine
