#pragma once
// The component types of the camera (CameraFollow, CameraShake), into the run's registry.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCameraTypes(engine::ComponentRegistry& registry);

}  // namespace game
