#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"

namespace engine {
namespace {
void CollectGraphics(Transform& t, std::vector<Graphic*>& out) {
  SceneObject& object = t.object();
  if (!object.activeSelf()) return;
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  }
  for (Transform* child : t.children()) CollectGraphics(*child, out);
}

// The outermost canvases, in hierarchy order; inactive subtrees hold none.
void FindCanvases(Transform& t, std::vector<Canvas*>& out) {
  SceneObject& object = t.object();
  if (!object.activeSelf()) return;
  if (auto* canvas = object.GetComponent<Canvas>()) {
    if (canvas->enabled()) out.push_back(canvas);
    return;
  }
  for (Transform* child : t.children()) FindCanvases(*child, out);
}

// A created canvas that FindCanvases would find: enabled, active, the first canvas of its object
// and inside no other canvas.
bool Outermost(const Canvas& canvas) {
  const SceneObject& object = canvas.object();
  if (!canvas.enabled() || !object.activeInHierarchy() || object.GetComponent<Canvas>() != &canvas) return false;
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (t->object().GetComponent<Canvas>()) return false;
  }
  return true;
}

// The indices from the scene's roots down to t: hierarchy order is their lexicographic order.
void IndexPath(const Scene& scene, const Transform& t, std::vector<std::size_t>& path) {
  path.clear();
  for (const Transform* at = &t; at; at = at->parent()) {
    const std::vector<Transform*>& siblings = at->parent() ? at->parent()->children() : scene.roots();
    path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
}

void FindOutermostCanvases(Scene& scene, std::vector<Canvas*>& out) {
  const UiSystem* ui = scene.FindSystem<UiSystem>();
  if (!ui) {
    for (Transform* root : scene.roots()) FindCanvases(*root, out);
    return;
  }
  for (Canvas* canvas : ui->canvases()) {
    if (Outermost(*canvas)) out.push_back(canvas);
  }
  // Into hierarchy order, as a walk of the scene would find them, without walking it: the scene
  // holds every level, the canvases are a handful. (Insertion sort: no buffer to allocate.)
  static thread_local std::vector<std::size_t> a;
  static thread_local std::vector<std::size_t> b;
  for (std::size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    IndexPath(scene, c->transform(), a);
    std::size_t j = i;
    for (; j > 0; --j) {
      IndexPath(scene, out[j - 1]->transform(), b);
      if (!(a < b)) break;
      out[j] = out[j - 1];
    }
    out[j] = c;
  }
}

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
  static thread_local std::vector<Canvas*> canvases;
  canvases.clear();
  FindOutermostCanvases(scene, canvases);
  // By sortOrder, equal orders kept in hierarchy order: an insertion sort, stable and without the
  // buffer a library stable sort allocates every frame.
  for (std::size_t i = 1; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    std::size_t j = i;
    for (; j > 0 && canvases[j - 1]->sortOrder > c->sortOrder; --j) canvases[j] = canvases[j - 1];
    canvases[j] = c;
  }
  for (Canvas* canvas : canvases) CollectGraphics(canvas->transform(), out);
}

std::vector<Graphic*> CollectUiDrawList(Scene& scene) {
  std::vector<Graphic*> out;
  CollectUiDrawList(scene, out);
  return out;
}

Graphic* RaycastUi(Scene& scene, Vec2 screenPoint) {
  static thread_local std::vector<Graphic*> graphics;
  CollectUiDrawList(scene, graphics);
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    if (TakesHit(scene, **it, screenPoint)) return *it;
  }
  return nullptr;
}

Button* ButtonFor(Graphic& graphic) {
  for (Transform* t = &graphic.transform(); t; t = t->parent()) {
    if (auto* button = t->object().GetComponent<Button>()) {
      if (button->Accepts()) return button;
    }
  }
  return nullptr;
}

UiSystem::~UiSystem() {
  if (pressed_) pressed_->system_ = nullptr;
}

void UiSystem::AfterLateFrameUpdate() {
  const Pointer& pointer = services.pointer;
  if (pressed_ && !pressed_->Accepts()) Release(false, pointer.position());

  if (pointer.pressedThisFrame()) {
    if (pressed_) Release(false, pointer.position());
    if (Graphic* hit = RaycastUi(scene_, pointer.position())) {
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
  pressed_ = nullptr;
  button->Release();
  if (!click) return;
  Graphic* hit = RaycastUi(scene_, at);
  if (!hit || ButtonFor(*hit) != button) return;
  scene_.Guarded(*button, "click", [button] { button->Click(); });
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void UiSystem::ButtonGone(Button& button) {
  if (pressed_ == &button) pressed_ = nullptr;
}

}  // namespace engine
