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

#include <cstdint>
#include <vector>

#include "common/Vec.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/SceneSystem.h"

namespace snake::engine {

class Button;
class Canvas;
class Graphic;
class Scene;

// The graphics of the scene in draw order (see above); none in a scene made without a UiSystem.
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

  // A pressed button is being destroyed.
  void ButtonGone(Button& button);

  // Canvases join when they are created and leave when destroyed, so finding them costs the
  // canvases, not the whole scene (in creation order, active or not).
  void AddCanvas(Canvas& canvas) { canvases_.push_back(&canvas); }
  void RemoveCanvas(Canvas& canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // Canvases and graphics on these lists while they are active and enabled, so the draw order
  // costs the UI, not a walk of the whole scene.
  ActiveListOf<Canvas> activeCanvases;
  ActiveListOf<Graphic> graphics;

  // The graphics in draw order. Built again only when the scene's structure or the sort order
  // of a drawn canvas has changed since: a frame's hit tests and its drawing share one build.
  const std::vector<Graphic*>& DrawList();
  Graphic* Raycast(Vec2 screenPoint);

 private:
  void Release(bool click, Vec2 at);
  bool DrawListCurrent() const;
  void BuildDrawList();

  Scene& scene_;
  Button* pressed_ = nullptr;
  std::vector<Canvas*> canvases_;  // in creation order
  std::vector<Graphic*> drawList_;
  // What drawList_ was built from: the drawn canvases in draw order, their sort orders, and the
  // scene's structure epoch.
  std::vector<Canvas*> drawnCanvases_;
  std::vector<int> drawnSortOrders_;
  std::uint64_t drawListAt_ = ~std::uint64_t{0};
  // Kept so a build allocates nothing once warm: each graphic with the canvas it draws under.
  struct Placed {
    Graphic* graphic;
    const Canvas* canvas;
  };
  std::vector<Placed> placed_;
  std::vector<Graphic*> hitList_;  // a raycast's copy: a hit filter may change the scene
};

}  // namespace snake::engine
