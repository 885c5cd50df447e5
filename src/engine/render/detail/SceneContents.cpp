/*
 * Copies the components to draw out of the scene's lists and picks the camera to draw with.
 * MainCamera reads what the last Collect stored, so Collect must run first.
 */
#include "engine/render/detail/SceneContents.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/DrawLists.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkyRenderer.h"
#include "engine/scene/Scene.h"

namespace snake::engine {

void SceneContents::Collect(const Scene& scene) {
  cameras.clear();
  lights.clear();
  skies.clear();
  meshRenderers.clear();
  particleEffects.clear();
  DrawLists* lists = DrawLists::Of(scene);
  // The vectors were cleared above, so a scene without lists leaves them empty instead of keeping
  // the previous frame's pointers.
  if (!lists) return;
  lists->cameras.CopyInSceneOrder(scene, cameras);
  lists->lights.CopyInSceneOrder(scene, lights);
  lists->skies.CopyInSceneOrder(scene, skies);
  lists->meshRenderers.CopyInSceneOrder(scene, meshRenderers);
  lists->particleEffects.CopyInSceneOrder(scene, particleEffects);
}

Camera* SceneContents::MainCamera() const {
  for (Camera* c : cameras) {
    if (c->object().CompareTag("MainCamera")) return c;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace snake::engine
