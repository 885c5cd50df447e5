#include "engine/platform/detail/DrawableBound.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Pointer.h"

namespace snake::engine {

PixelSize BoundedDrawable(PixelSize size, int maxSide) {
  const int side = maxSide > 0 ? std::min(maxSide, Screen::kMaxSide) : Screen::kMaxSide;
  const long long width = std::max(size.width, 1);
  const long long height = std::max(size.height, 1);
  if (width <= side && height <= side && Screen::Allowed(width, height)) return {size.width, size.height};
  const double scale = std::min(
      {static_cast<double>(side) / static_cast<double>(width), static_cast<double>(side) / static_cast<double>(height),
       std::sqrt(static_cast<double>(Screen::kMaxPixels) / static_cast<double>(width * height))});
  // A side the bound meets exactly stays whole, not a rounding below it.
  auto shrink = [&](long long length) {
    return std::max(1, static_cast<int>(std::floor(static_cast<double>(length) * scale + 1e-6)));
  };
  PixelSize bounded{shrink(width), shrink(height)};
  // The rounding of the square root may leave a pixel too many.
  while (!Screen::Allowed(bounded.width, bounded.height)) {
    if (bounded.width >= bounded.height) --bounded.width;
    else --bounded.height;
  }
  return bounded;
}

}  // namespace snake::engine
