/*
 * Scales positions by the drawable's size and flips y; a window side of 0 divides by 1 instead.
 */
#include "engine/platform/PointerMapping.h"

#include <algorithm>

namespace snake::engine {

Vec2 WindowPointToDrawable(int x, int y, PixelSize window, PixelSize drawable) {
  const float sx = static_cast<float>(drawable.width) / static_cast<float>(std::max(window.width, 1));
  const float sy = static_cast<float>(drawable.height) / static_cast<float>(std::max(window.height, 1));
  // With a window 100 high and a drawable 200 high, y = 0 gives 99.5 * 2 = 199.
  return Vec2{(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(window.height - y) - 0.5f) * sy};
}

Vec2 TouchPointToDrawable(float x, float y, PixelSize drawable) {
  return Vec2{x * static_cast<float>(drawable.width), (1.0f - y) * static_cast<float>(drawable.height)};
}

}  // namespace snake::engine
