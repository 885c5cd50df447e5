#include "game/GameTypes.h"

namespace game {

// The component types of src/palette.
void RegisterPaletteTypes() {}

}  // namespace game
