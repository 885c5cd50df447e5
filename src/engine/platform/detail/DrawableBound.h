#pragma once
// The largest drawable the game renders at. A window can be made any size from outside (a window
// manager, another X client): grown past the screen bound, its drawable, the renderer's targets
// and the canvas would take gigabytes. The window keeps its drawable within the bound instead, as
// large as fits with the same shape.

#include "engine/platform/PointerMapping.h"

namespace snake::engine {

// `size` itself when it is within Screen's bound and `maxSide` a side (0: no side of its own);
// else the largest size within both that has its shape, at least 1x1.
PixelSize BoundedDrawable(PixelSize size, int maxSide);

}  // namespace snake::engine
