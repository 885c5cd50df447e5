#include "game/GameTypes.h"

namespace game {

// The component types of src/camera.
void RegisterCameraTypes() {}

}  // namespace game
