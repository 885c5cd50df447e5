#pragma once
// What the renderer draws this frame, in scene order: the scene's draw lists (DrawLists), which
// hold the active, enabled cameras, lights, skies, mesh renderers and particle effects.

#include <vector>

namespace snake::engine {

class Camera;
class Component;
class DirectionalLight;
class MeshRenderer;
class Scene;
class SkyRenderer;

struct SceneContents {
  std::vector<Camera*> cameras;
  std::vector<DirectionalLight*> lights;
  std::vector<SkyRenderer*> skies;
  std::vector<MeshRenderer*> meshRenderers;
  std::vector<Component*> particleEffects;

  void Collect(const Scene& scene);
  // The camera to draw with: the first tagged "MainCamera", else the first; nullptr when none.
  Camera* MainCamera() const;
};

}  // namespace snake::engine
