#include "OffscreenContext.h"

using namespace snake;

namespace snake::testing_support {

snake::Result<std::unique_ptr<engine::Window>> OpenOffscreenContext() {
  engine::WindowSettings settings;
  settings.offscreen = true;
  settings.width = 16;  // pictures have their own targets; this only carries the context
  settings.height = 16;
  return engine::Window::Open(settings);
}

}  // namespace snake::testing_support
