#include "app/WindowIcon.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/graphics/Bitmap.h"
#include "engine/io/SceneFileError.h"
#include "engine/platform/Window.h"
#include "engine/services/Services.h"

namespace snake::app {

void ShowGameIcon(engine::Window& window) {
  constexpr const char* kIcon = "icons/snake-ascent.png";
  std::string error;
  std::shared_ptr<engine::Bitmap> icon;
  try {
    auto loaded = engine::LoadPng(engine::services.content.Resolve(kIcon).string());
    if (loaded) icon = std::move(loaded).value();
    else error = loaded.error().reason;
  } catch (const engine::ContentPathError& e) {
    error = e.reason();
  }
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
    const snake::Result<void> shown = window.SetIcon(icon->width, icon->height, rgba.data());
    if (shown) return;
    error = shown.error().reason;
  }
  // Only the window's looks: the game goes on without it.
  std::fprintf(stderr, "snake-ascent: no window icon (%s): %s\n", kIcon, error.c_str());
}

}  // namespace snake::app
