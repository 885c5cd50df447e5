#pragma once
// Marks a UI object that is shown only while the platform holds the game paused (the window lost
// its focus or was minimised). No frame runs while paused, so nothing in the scene could notice
// the pause: the platform shows these objects itself, draws one still frame, and hides them again
// before play goes on.

#include "engine/scene/Component.h"

namespace snake::engine {

class Scene;

class PauseOverlay : public Component {};

// Activates (paused) or deactivates every object of the scene that has a PauseOverlay, whether it
// is active now or not.
void ShowPauseOverlays(Scene& scene, bool paused);

}  // namespace snake::engine
