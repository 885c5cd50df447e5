#include "game/GameTypes.h"

namespace game {

// The component types of src/ui.
void RegisterUiGraphicTypes() {}

}  // namespace game
