#pragma once
// The component types of the camera (CameraFollow, CameraShake), into the run's registry.

namespace snake::engine {
class ComponentRegistry;
}

namespace snake::game {

void RegisterCameraTypes(engine::ComponentRegistry& registry);

}  // namespace snake::game
