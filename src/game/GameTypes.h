#pragma once
// Registration of the game's own component types with the scene-file registry.

namespace game {

// Everything below, once; call after engine::RegisterEngineTypes().
void RegisterGameTypes();

void RegisterLevelFlowTypes();  // src/game
void RegisterPlayerTypes();     // src/player
void RegisterCameraTypes();     // src/camera
void RegisterUiGraphicTypes();  // src/ui
void RegisterPaletteTypes();    // src/palette

}  // namespace game
