/*
 * Fills an EngineStart with two callbacks, one registering the game's component types and one
 * bounding its stored progress.
 */
#include "app/ProgramStart.h"

#include "camera/RegisterCameraTypes.h"
#include "engine/services/Services.h"
#include "game/RegisterLevelFlowTypes.h"
#include "game/StoredProgress.h"
#include "palette/RegisterPaletteTypes.h"
#include "player/RegisterPlayerTypes.h"
#include "widgets/RegisterUiGraphicTypes.h"

namespace snake::app {
namespace {

void RegisterGameTypes(engine::ComponentRegistry& registry) {
  game::RegisterLevelFlowTypes(registry);
  game::RegisterPlayerTypes(registry);
  game::RegisterCameraTypes(registry);
  game::RegisterUiGraphicTypes(registry);
  game::RegisterPaletteTypes(registry);
}

}  // namespace

engine::EngineStart ProgramStart() {
  engine::EngineStart start;
  start.registerTypes = RegisterGameTypes;
  // Nothing is limited yet when ProgramStart returns: the lambda acts on the services handed to it
  // when it is called, not on a global.
  start.configure = [](engine::Services& services) { game::LimitStoredProgress(services.store); };
  return start;
}

}  // namespace snake::app
