/*
 * Binds the tunable members of both camera components to field names in the registry; the running
 * state, vel and startPos, gets no field here.
 */
#include "camera/RegisterCameraTypes.h"

#include "camera/CameraFollow.h"
#include "camera/detail/CameraShake.h"
#include "engine/io/ComponentRegistry.h"

namespace snake::game {

void RegisterCameraTypes(engine::ComponentRegistry& registry) {
  registry.Register<CameraFollow>("CameraFollow")
      .Field("target", &CameraFollow::target)
      .Field("smoothSpeed", &CameraFollow::smoothSpeed)
      .Field("offset", &CameraFollow::offset);
  registry.Register<CameraShake>("CameraShake").Field("axisShake", &CameraShake::axisShake);
}

}  // namespace snake::game
