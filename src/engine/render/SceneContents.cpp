/*
 * Fills the per-frame lists by a depth-first walk from each root, sorting enabled components by
 * type. Collect starts from empty lists, and MainCamera then picks from what it gathered, so
 * Collect has to run first. The lists hold bare pointers into the scene and own nothing.
 */
#include "engine/render/SceneContents.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/ParticlePass.h"
#include "engine/graphics/SkyRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
void Visit(Transform& t, SceneContents& out) {
  SceneObject& object = t.object();
  if (!object.activeSelf()) return;
  for (const auto& owned : object.components()) {
    Component* c = owned.get();
    if (!c->enabled()) continue;
    // The first matching type wins, so a component lands in at most one list; other kinds are
    // ignored.
    if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) out.meshRenderers.push_back(renderer);
    else if (auto* camera = dynamic_cast<Camera*>(c)) out.cameras.push_back(camera);
    else if (auto* light = dynamic_cast<DirectionalLight*>(c)) out.lights.push_back(light);
    else if (auto* sky = dynamic_cast<SkyRenderer*>(c)) out.skies.push_back(sky);
    else if (ParticlePass::IsParticleEffect(*c)) out.particleEffects.push_back(c);
  }
  for (Transform* child : t.children()) Visit(*child, out);
}
}  // namespace

void SceneContents::Collect(Scene& scene) {
  cameras.clear();
  lights.clear();
  skies.clear();
  meshRenderers.clear();
  particleEffects.clear();
  for (Transform* root : scene.roots()) Visit(*root, *this);
}

// A disabled or inactive camera was never collected, so its tag cannot win here.
Camera* SceneContents::MainCamera() const {
  for (Camera* c : cameras) {
    if (c->object().CompareTag("MainCamera")) return c;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace engine
