#pragma once
// Where SDL's pointer positions land in the drawable: pixels with the origin at the bottom-left,
// y up, the space of the canvas and of every picture. On a high-DPI screen the drawable has more
// pixels than the window has points.

#include "common/Vec.h"

namespace snake::engine {

struct PixelSize {
  int width = 0;
  int height = 0;
};

// A mouse position in window points (origin top-left, y down), at the centre of its point.
Vec2 WindowPointToDrawable(int x, int y, PixelSize window, PixelSize drawable);
// A finger position normalised to 0..1 over the window (origin top-left, y down).
Vec2 TouchPointToDrawable(float x, float y, PixelSize drawable);

}  // namespace snake::engine
