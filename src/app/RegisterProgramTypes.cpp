#include "app/RegisterProgramTypes.h"

#include "camera/RegisterCameraTypes.h"
#include "engine/loop/RegisterEngineTypes.h"
#include "game/RegisterLevelFlowTypes.h"
#include "palette/RegisterPaletteTypes.h"
#include "player/RegisterPlayerTypes.h"
#include "ui/RegisterUiGraphicTypes.h"

namespace app {

void RegisterProgramTypes(engine::ComponentRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  // The game's types after the engine's: some take over an engine type's fields.
  game::RegisterLevelFlowTypes(registry);
  game::RegisterPlayerTypes(registry);
  game::RegisterCameraTypes(registry);
  game::RegisterUiGraphicTypes(registry);
  game::RegisterPaletteTypes(registry);
}

}  // namespace app
