/*
 * Runs the registration of each area in turn, level flow first.
 */
#include "game/GameTypes.h"

namespace game {

void RegisterGameTypes() {
  RegisterLevelFlowTypes();
  RegisterPlayerTypes();
  RegisterCameraTypes();
  RegisterUiGraphicTypes();
  RegisterPaletteTypes();
}

}  // namespace game
