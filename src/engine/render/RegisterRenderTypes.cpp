/*
 * Tells the global component registry about the camera, light, mesh renderer and sky types, giving
 * each the property names and members it exposes. Each type is registered first, and its builder
 * then receives the shared enabled property followed by its own fields. A material finder for
 * animations is added at the end.
 */
#include "engine/fx/MaterialTargets.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MaterialCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyRenderer.h"
#include "engine/services/Services.h"

namespace engine {
namespace {
// "enabled": false in a scene file authors a component that starts disabled.
template <class T>
void EnabledField(ComponentTypeBuilder<T>& builder) {
  // The casts turn pointers to Component's members into pointers to members of T, which T must
  // inherit, and pick the overload with that signature.
  builder.Property("enabled", static_cast<bool (T::*)() const>(&Component::enabled),
                   static_cast<void (T::*)(bool)>(&Component::SetEnabled));
}
}  // namespace

// The component types and scene systems of engine/render.
void RegisterRenderTypes() {
  auto& registry = ComponentRegistry::Global();

  auto camera = registry.Register<Camera>("Camera");
  EnabledField(camera);
  camera.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor);

  auto light = registry.Register<DirectionalLight>("DirectionalLight");
  EnabledField(light);
  light.Field("color", &DirectionalLight::color)
      .Field("intensity", &DirectionalLight::intensity)
      .Field("ambientColor", &DirectionalLight::ambientColor);

  auto renderer = registry.Register<MeshRenderer>("MeshRenderer");
  EnabledField(renderer);
  renderer.EnumField("mesh", &MeshRenderer::mesh, {"Box", "Sphere", "Cylinder", "Ring", "Quad"})
      .Field("sharedMaterial", &MeshRenderer::sharedMaterial);

  auto sky = registry.Register<SkyRenderer>("SkyRenderer");
  EnabledField(sky);
  sky.Field("material", &SkyRenderer::material);

  // Animations colour a mesh through the renderer's own material instance.
  static bool finderAdded = false;
  // The flag outlives the call, so calling this function again does not add a second finder.
  if (!finderAdded) {
    finderAdded = true;
    AddMaterialFinder([](SceneObject& object) -> Material* {
      auto* r = object.GetComponent<MeshRenderer>();
      // An object without a mesh renderer yields null.
      return r ? r->material().get() : nullptr;
    });
  }
}

}  // namespace engine
