#include "app/WindowIcon.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/graphics/Bitmap.h"
#include "engine/platform/Window.h"
#include "engine/services/Services.h"

namespace app {

void ShowGameIcon(engine::Window& window) {
  std::string error;
  const auto icon = engine::LoadPng(engine::services.content.Resolve("icons/snake-ascent.png").string(), error);
  if (icon) {
    // A bitmap keeps its bottom row first; the window wants the top row first.
    std::vector<std::uint8_t> rgba;
    rgba.reserve(icon->pixels.size() * 4);
    for (int y = icon->height - 1; y >= 0; --y) {
      for (int x = 0; x < icon->width; ++x) {
        const Rgba8 p = icon->At(x, y);
        rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
      }
    }
    if (window.SetIcon(icon->width, icon->height, rgba.data(), error)) return;
  }
  std::fprintf(stderr, "snake-ascent: no window icon: %s\n", error.c_str());
}

}  // namespace app
