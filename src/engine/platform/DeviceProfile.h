#pragma once
// How the program fits the device it runs on. A phone keeps its data where the system gives each
// app its own folder, turns only between the portrait orientations, and keeps the screen awake
// while the game is played; a desktop keeps its own folder rule and SDL's defaults.

#include <filesystem>
#include <optional>

namespace engine {

struct DeviceProfile {
  bool phone = false;
  bool portraitOnly = false;
  bool keepAwakeDuringPlay = false;

  // Of the device this build is for: the phone profile on Android and iOS, else the desktop one.
  static DeviceProfile ThisDevice();
  static DeviceProfile Phone();
  static DeviceProfile Desktop();

  // The data folder a phone gives this app (SDL's preferences path, made if missing); nullopt on a
  // desktop, whose folder rule stays with the program, or when the system gives none.
  std::optional<std::filesystem::path> DataFolder() const;
};

}  // namespace engine
