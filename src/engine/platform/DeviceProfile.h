#pragma once
// How the program fits the device it runs on. A phone keeps its data where the system gives each
// app its own folder, turns only between the portrait orientations, and keeps the screen awake
// while the game is played; a desktop keeps its own folder rule and SDL's defaults. In a browser a
// hidden tab (or a locked phone) is the background, not a minimised window.

#include <filesystem>
#include <optional>

#include "engine/services/Pointer.h"

namespace snake::engine {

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

  // The screen's edges a notch, rounded corners, the status bar or the gesture bar may hide. SDL
  // tells none, so a phone whose screen is at least twice as long as it is wide (the shape that
  // comes with a notch) keeps clear what the largest of them take: 12 % of the width at the top,
  // 9 % at the bottom (141 and 102 pixels of a 1170x2532 screen), and the same along the long
  // sides in landscape. Nothing on a desktop, or on a phone of the older shapes.
  Insets SafeAreaFor(int width, int height) const;

  // The data folder a phone gives this app (SDL's preferences path, made if missing); nullopt on a
  // desktop, whose folder rule stays with the program, or when the system gives none.
  std::optional<std::filesystem::path> DataFolder() const;
};

}  // namespace snake::engine
