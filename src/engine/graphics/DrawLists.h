#pragma once
// What the renderer draws, as lists the drawn components join when they become active and enabled
// and leave when they stop being so or go: a frame reads them in scene order and walks no scene.
// One lives with every scene (a scene system); a component of a scene made without it is drawn
// by no renderer.

#include "engine/scene/ActiveList.h"
#include "engine/scene/SceneSystem.h"

namespace snake::engine {

class Camera;
class Component;
class DirectionalLight;
class MeshRenderer;
class Scene;
class SkyRenderer;

class DrawLists : public SceneSystem {
 public:
  ActiveListOf<Camera> cameras;
  ActiveListOf<DirectionalLight> lights;
  ActiveListOf<SkyRenderer> skies;
  ActiveListOf<MeshRenderer> meshRenderers;
  ActiveListOf<Component> particleEffects;  // engine/fx's ParticleEffect

  // The scene's lists, or nullptr.
  static DrawLists* Of(const Scene& scene);
  // The list `which` of the scene's lists, or nullptr: what a drawn component joins in Created().
  template <class List>
  static ActiveList* ListOf(const Scene& scene, List DrawLists::*which) {
    DrawLists* lists = Of(scene);
    return lists ? &(lists->*which) : nullptr;
  }
};

}  // namespace snake::engine
