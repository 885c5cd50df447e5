#include "game/GameTypes.h"

namespace game {

// The component types of src/game.
void RegisterLevelFlowTypes() {}

}  // namespace game
