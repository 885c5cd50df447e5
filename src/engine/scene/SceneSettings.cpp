/*
 * Edits the layer collision table and looks layers up by name.
 */
#include "engine/scene/SceneSettings.h"

namespace snake::engine {

// Writes both rows, so LayersCollide gives the same answer in either order.
void SceneSettings::SetLayersCollide(int a, int b, bool collide) {
  auto set = [](std::uint32_t& row, int bit, bool on) {
    if (on) row |= (1u << bit);
    else row &= ~(1u << bit);
  };
  set(collides[static_cast<std::size_t>(a)], b, collide);
  set(collides[static_cast<std::size_t>(b)], a, collide);
}

int SceneSettings::LayerByName(const std::string& name) const {
  for (int i = 0; i < kLayerCount; ++i) {
    // Unnamed layers hold empty strings, so an empty name must match none.
    if (!name.empty() && layerNames[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

}  // namespace snake::engine
