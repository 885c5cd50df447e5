/*
 * Keeps a scene's UI draw list and turns pointer input into button presses and clicks. The list is
 * cached and rebuilt when the structure epoch or a drawn canvas's sort order differs from what the
 * last build recorded. Raycasts read the same list from the end, so what is drawn on top is asked
 * first. Press and release both find their button through a raycast followed by ButtonFor.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"

namespace snake::engine {
namespace {
// A canvas that a walk of the scene from the roots would draw: enabled, active, the first canvas
// of its object and inside no other canvas.
bool Outermost(const Canvas& canvas) {
  const SceneObject& object = canvas.object();
  if (!canvas.enabled() || !object.activeInHierarchy() || object.GetComponent<Canvas>() != &canvas) return false;
  // Tests only whether an ancestor has a canvas, not whether that canvas is enabled.
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (t->object().GetComponent<Canvas>()) return false;
  }
  return true;
}

// The canvas of `object` among the active ones, or nullptr.
const Canvas* CanvasOn(const SceneObject& object, const std::vector<Component*>& canvases) {
  for (const Component* c : canvases) {
    if (&c->object() == &object) return static_cast<const Canvas*>(c);
  }
  return nullptr;
}

// The flag and the rectangle are tested first, so the filter runs only for points inside; a
// graphic without a RectLayout cannot be hit.
bool TakesHit(Scene& scene, Graphic& g, Vec2 point) {
  if (!g.raycastTarget) return false;
  const RectLayout* layout = g.object().GetComponent<RectLayout>();
  if (!layout || !layout->ContainsScreenPoint(point)) return false;
  bool valid = false;
  // A filter that faults refuses the hit; the fault is reported like any other.
  scene.Guarded(g, "raycast filter", [&] { valid = g.IsRaycastLocationValid(point, nullptr); });
  return valid;
}
}  // namespace

void CollectUiDrawList(Scene& scene, std::vector<Graphic*>& out) {
  out.clear();
  if (UiSystem* ui = scene.FindSystem<UiSystem>()) out = ui->DrawList();
}

std::vector<Graphic*> CollectUiDrawList(Scene& scene) {
  std::vector<Graphic*> out;
  CollectUiDrawList(scene, out);
  return out;
}

Graphic* RaycastUi(Scene& scene, Vec2 screenPoint) {
  UiSystem* ui = scene.FindSystem<UiSystem>();
  return ui ? ui->Raycast(screenPoint) : nullptr;
}

// A button that does not accept presses is passed over, not a barrier: the walk goes on to the
// next one above.
Button* ButtonFor(Graphic& graphic) {
  for (Transform* t = &graphic.transform(); t; t = t->parent()) {
    if (auto* button = t->object().GetComponent<Button>()) {
      if (button->Accepts()) return button;
    }
  }
  return nullptr;
}

UiSystem::~UiSystem() {
  // The pressed button holds a pointer back to this system, which must not outlive it.
  if (pressed_) pressed_->system_ = nullptr;
}

bool UiSystem::DrawListCurrent() const {
  // The epoch is tested first because the canvas pointers below are relied on only while the
  // structure is unchanged.
  if (drawListAt_ != scene_.structureEpoch()) return false;
  for (std::size_t i = 0; i < drawnCanvases_.size(); ++i) {
    if (drawnCanvases_[i]->sortOrder != drawnSortOrders_[i]) return false;
  }
  return true;
}

void UiSystem::BuildDrawList() {
  const std::vector<Component*>& active = activeCanvases.InSceneOrder(scene_);
  drawnCanvases_.clear();
  for (Component* c : active) {
    if (Outermost(static_cast<Canvas&>(*c))) drawnCanvases_.push_back(static_cast<Canvas*>(c));
  }
  // By sortOrder, equal orders kept in scene order: an insertion sort, stable and without the
  // buffer a library stable sort allocates every time.
  for (std::size_t i = 1; i < drawnCanvases_.size(); ++i) {
    Canvas* c = drawnCanvases_[i];
    std::size_t j = i;
    // Strictly greater, so equal orders never pass one another: 2, 0, 2, 1 becomes 0, 1, 2, 2 with
    // the first 2 still ahead.
    for (; j > 0 && drawnCanvases_[j - 1]->sortOrder > c->sortOrder; --j) drawnCanvases_[j] = drawnCanvases_[j - 1];
    drawnCanvases_[j] = c;
  }
  drawnSortOrders_.clear();
  for (const Canvas* c : drawnCanvases_) drawnSortOrders_.push_back(c->sortOrder);

  // A graphic draws with the outermost canvas at or above its object, in scene order within it.
  placed_.clear();
  for (Component* c : graphics.InSceneOrder(scene_)) {
    const Canvas* outermost = nullptr;
    // The walk does not stop at the first canvas found; each one higher up replaces it, which
    // leaves the outermost.
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
      if (const Canvas* canvas = CanvasOn(t->object(), active)) outermost = canvas;
    }
    if (outermost) placed_.push_back({static_cast<Graphic*>(c), outermost});
  }
  drawList_.clear();
  // One pass over placed_ per drawn canvas keeps scene order within it. A graphic whose canvas is
  // not among the drawn ones is left out here.
  for (const Canvas* canvas : drawnCanvases_) {
    for (const Placed& p : placed_) {
      if (p.canvas == canvas) drawList_.push_back(p.graphic);
    }
  }
  drawListAt_ = scene_.structureEpoch();
}

const std::vector<Graphic*>& UiSystem::DrawList() {
  if (!DrawListCurrent()) BuildDrawList();
  return drawList_;
}

Graphic* UiSystem::Raycast(Vec2 screenPoint) {
  // Iterating drawList_ itself would break if a filter led to a rebuild in mid-loop.
  hitList_ = DrawList();
  for (auto it = hitList_.rbegin(); it != hitList_.rend(); ++it) {
    if (TakesHit(scene_, **it, screenPoint)) return *it;
  }
  return nullptr;
}

void UiSystem::AfterLateFrameUpdate() {
  const Pointer& pointer = services.pointer;
  // A button that stops accepting presses while held is let go without a click.
  if (pressed_ && !pressed_->Accepts()) Release(false, pointer.position());

  if (pointer.pressedThisFrame()) {
    // A new press while a button is still held drops the old one, again without a click.
    if (pressed_) Release(false, pointer.position());
    if (Graphic* hit = Raycast(pointer.position())) {
      if (Button* button = ButtonFor(*hit)) {
        pressed_ = button;
        button->Press(*this);
      }
    }
  } else if (pointer.releasedThisFrame() && pressed_) {
    Release(true, pointer.position());
  }
}

void UiSystem::Release(bool click, Vec2 at) {
  Button* button = pressed_;
  // Cleared before the button's own code runs, so a click handler that destroys the button or
  // comes back here finds no press pending.
  pressed_ = nullptr;
  button->Release();
  if (!click) return;
  // Only the end point counts: sliding off the button and back before letting go still clicks.
  Graphic* hit = Raycast(at);
  if (!hit || ButtonFor(*hit) != button) return;
  scene_.Guarded(*button, "click", [button] { button->Click(); });
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void UiSystem::ButtonGone(Button& button) {
  if (pressed_ == &button) pressed_ = nullptr;
}

}  // namespace snake::engine
