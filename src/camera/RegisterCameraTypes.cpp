#include "camera/CameraFollow.h"
#include "camera/CameraShake.h"
#include "engine/io/ComponentRegistry.h"
#include "game/GameTypes.h"

namespace game {

void RegisterCameraTypes() {
  auto& registry = engine::ComponentRegistry::Global();
  registry.Register<CameraFollow>("CameraFollow")
      .Field("target", &CameraFollow::target)
      .Field("smoothSpeed", &CameraFollow::smoothSpeed)
      .Field("offset", &CameraFollow::offset);
  registry.Register<CameraShake>("CameraShake").Field("axisShake", &CameraShake::axisShake);
}

}  // namespace game
