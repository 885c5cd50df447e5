#pragma once
// A real GL context with nothing shown (SDL's offscreen driver), for tests that render.

#include <memory>
#include <string>

#include "engine/platform/Window.h"

namespace snake::testing_support {

// The context, or a one-line reason when none can be made here.
snake::Result<std::unique_ptr<engine::Window>> OpenOffscreenContext();

}  // namespace snake::testing_support
