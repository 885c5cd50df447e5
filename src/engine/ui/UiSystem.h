#pragma once
// The UI of a scene: draw order, hit testing and pointer events.
//
// Draw order: active, enabled graphics under active, enabled canvases; canvases by sortOrder
// (equal orders in hierarchy order), then the graphics of each canvas depth-first in hierarchy
// order, so later ones draw on top. A canvas inside another canvas is part of the outer one.
//
// Hit testing walks that list backwards: the first graphic that is a raycast target, whose
// rectangle holds the point and whose filter accepts it, takes the hit; a graphic that refuses
// lets the ones below take it.
//
// Pointer events, after every late frame update: a press on a graphic presses the nearest Button
// on its object or above it; a release clicks that button when the pointer comes up over it again.

#include <vector>

#include "common/Vec.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class Scene;

// The graphics of the scene in draw order (see above).
std::vector<Graphic*> CollectUiDrawList(Scene& scene);
// The same into `out` (cleared first), which keeps its capacity from frame to frame.
void CollectUiDrawList(Scene& scene, std::vector<Graphic*>& out);
// The graphic that takes a hit at a screen point (pixels, origin bottom-left), or nullptr.
Graphic* RaycastUi(Scene& scene, Vec2 screenPoint);
// The button a hit on this graphic goes to: the nearest on its object or an ancestor that takes
// presses, or nullptr.
Button* ButtonFor(Graphic& graphic);

class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene) {}
  ~UiSystem() override;

  void AfterLateFrameUpdate() override;

  // The button held down now, or nullptr.
  Button* pressedButton() const { return pressed_; }
  // A pressed button is being destroyed.
  void ButtonGone(Button& button);

  // Canvases join when they are created and leave when destroyed, so finding them every frame
  // costs the canvases, not the whole scene.
  void AddCanvas(Canvas& canvas) { canvases_.push_back(&canvas); }
  void RemoveCanvas(Canvas& canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  void Release(bool click, Vec2 at);

  Scene& scene_;
  Button* pressed_ = nullptr;
  std::vector<Canvas*> canvases_;   // in creation order
};

}  // namespace engine
