#pragma once
// How the program fits the device it runs on. A phone keeps its data where the system gives each
// app its own folder, turns only between the portrait orientations, and keeps the screen awake
// while the game is played; a desktop keeps its own folder rule and SDL's defaults. In a browser a
// hidden tab (or a locked phone) is the background, not a minimised window.

#include <filesystem>
#include <optional>

namespace engine {

struct DeviceProfile {
  bool phone = false;
  bool portraitOnly = false;
  bool keepAwakeDuringPlay = false;
  bool hiddenIsBackground = false;

  // Of the device this build is for: the phone profile on Android and iOS, the browser one in a web
  // page, else the desktop one.
  static DeviceProfile ThisDevice();
  static DeviceProfile Phone();
  static DeviceProfile Desktop();
  static DeviceProfile Browser();

  // The data folder a phone gives this app (SDL's preferences path, made if missing); nullopt on a
  // desktop, whose folder rule stays with the program, or when the system gives none.
  std::optional<std::filesystem::path> DataFolder() const;
};

}  // namespace engine
