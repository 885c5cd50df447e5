#pragma once
// A real GL context with nothing shown (SDL's offscreen driver), for tests that render.

#include <memory>
#include <string>

#include "engine/platform/Window.h"

namespace testing_support {

// nullptr and a one-line `error` when no context can be made here.
std::unique_ptr<engine::Window> OpenOffscreenContext(std::string& error);

}  // namespace testing_support
