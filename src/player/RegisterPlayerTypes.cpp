#include "game/GameTypes.h"

namespace game {

// The component types of src/player.
void RegisterPlayerTypes() {}

}  // namespace game
