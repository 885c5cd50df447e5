/*
 * Fixes a device's traits by the platform the build targets, and asks SDL for a data folder only
 * when the profile is a phone's.
 */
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
#else
  return Desktop();
#endif
}

DeviceProfile DeviceProfile::Phone() { return {true, true, true}; }

DeviceProfile DeviceProfile::Desktop() { return {}; }

std::optional<std::filesystem::path> DeviceProfile::DataFolder() const {
  if (!phone) return std::nullopt;
  char* path = SDL_GetPrefPath(kOrganisation, kApplication);
  if (!path) return std::nullopt;
  std::filesystem::path folder(path);
  // SDL allocated this string for the caller; folder already holds its own copy.
  SDL_free(path);
  return folder;
}

}  // namespace engine
