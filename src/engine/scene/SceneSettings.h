#pragma once
// Scene-wide settings read from the scene file: layer names, which layers collide, and whether
// physics queries see trigger colliders.

#include <array>
#include <cstdint>
#include <string>

namespace snake::engine {

constexpr int kLayerCount = 32;

struct LayerMask {
  std::uint32_t bits = 0xffffffffu;
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (bits >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
};

struct SceneSettings {
  std::array<std::string, kLayerCount> layerNames{"Default"};
  // collides[a] has bit b set when layer a and layer b collide. All collide by default.
  std::array<std::uint32_t, kLayerCount> collides = [] {
    std::array<std::uint32_t, kLayerCount> all{};
    all.fill(0xffffffffu);
    return all;
  }();
  bool queriesHitTriggers = true;

  bool LayersCollide(int a, int b) const { return (collides[static_cast<std::size_t>(a)] >> b) & 1u; }
  void SetLayersCollide(int a, int b, bool collide);
  // -1 when no layer has that name.
  int LayerByName(const std::string& name) const;
};

}  // namespace snake::engine
