/*
 * Enters three component types of the snake player in the registry passed in, each under a string
 * name with its fields bound as name and member pointer pairs. The strings are separate from the
 * C++ identifiers, so renaming a member leaves its registered name as it was.
 */
#include "player/RegisterPlayerTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/fx/GradientCodec.h"
#include "engine/fx/HapticCue.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/physics/RigidBody.h"
#include "player/PlayerController.h"
#include "player/detail/DangerWarning.h"
#include "player/detail/ParentRB.h"

namespace snake::game {

void RegisterPlayerTypes(engine::ComponentRegistry& registry) {
  // Settings and references are bound; running state such as burstTime, vibrateSpheres and
  // bodySphereList is not, and starts from the initialisers in the class.
  registry.Register<PlayerController>("PlayerController")
      .Group("Snake Variables")
      .Field("parentRb", &PlayerController::parentRb)
      .Field("bodySphere", &PlayerController::bodySphere)
      .Field("minSphereDis", &PlayerController::minSphereDis)
      .Field("bodySphereMax", &PlayerController::bodySphereMax)
      .Field("clickFX", &PlayerController::clickFX)
      .Field("burstColor", &PlayerController::burstColor)
      .Field("burstDuration", &PlayerController::burstDuration)
      .Field("vibrateDuration", &PlayerController::vibrateDuration)
      .Field("axisShake", &PlayerController::axisShake)
      .Group("General")
      .Field("takeInput", &PlayerController::takeInput)
      .Field("speed", &PlayerController::speed)
      .Field("rotSpeed", &PlayerController::rotSpeed)
      .Field("collisionDis", &PlayerController::collisionDis)
      .Field("liftForceDiv", &PlayerController::liftForceDiv)
      .Field("collidingLayers", &PlayerController::collidingLayers);
  registry.Register<ParentRB>("ParentRB").Field("pc", &ParentRB::pc);
  // LateFrameUpdate uses player and warningFX without a check, so both must be set; rumble is
  // tested first and may stay empty.
  registry.Register<DangerWarning>("DangerWarning")
      .Field("player", &DangerWarning::player)
      .Field("warningFX", &DangerWarning::warningFX)
      .Field("rumble", &DangerWarning::rumble);
}

}  // namespace snake::game
