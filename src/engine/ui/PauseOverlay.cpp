#include "engine/ui/PauseOverlay.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace snake::engine {
namespace {
// Inactive objects included: an overlay is authored hidden. Pausing is rare, so a walk is cheap.
void Show(Transform& t, bool paused) {
  SceneObject& object = t.object();
  if (object.GetComponent<PauseOverlay>()) object.SetActive(paused);
  for (Transform* child : t.children()) Show(*child, paused);
}
}  // namespace

void ShowPauseOverlays(Scene& scene, bool paused) {
  for (Transform* root : scene.roots()) Show(*root, paused);
}

}  // namespace snake::engine
