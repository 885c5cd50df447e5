#pragma once
// One walk of the scene per frame gathers what the renderer draws, in hierarchy order. Inactive
// objects are skipped with everything under them, and disabled components are left out.

#include <vector>

namespace engine {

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

  void Collect(Scene& scene);
  // The camera to draw with: the first tagged "MainCamera", else the first; nullptr when none.
  Camera* MainCamera() const;
};

}  // namespace engine
