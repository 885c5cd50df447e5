#pragma once
// What the physics benches build their small scenes from: the game's platform and snake layers
// (snake parts never collide with each other) and the snake's own ground probe rays.

#include "engine/scene/SceneSettings.h"
#include "player/PlayerController.h"

namespace snake::harness {

constexpr int kPlatformLayer = 8;
constexpr int kSnakeLayer = 9;
inline constexpr const auto& kProbeDirections = game::PlayerController::kProbeDirections;

inline engine::SceneSettings SnakeSceneSettings() {
  engine::SceneSettings settings;
  settings.layerNames[kPlatformLayer] = "Platform";
  settings.layerNames[kSnakeLayer] = "Snake";
  settings.SetLayersCollide(kSnakeLayer, kSnakeLayer, false);
  return settings;
}

}  // namespace snake::harness
