/*
 * Describes the graphics components to the registry: for each type, the name scene files use and
 * the members they may set. It also registers the factory for DrawLists, the system in which mesh
 * renderers look for their list when created.
 */
#include "engine/graphics/RegisterGraphicsTypes.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/DrawLists.h"
#include "engine/graphics/MaterialCodec.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkyRenderer.h"
#include "engine/io/ComponentRegistry.h"

namespace snake::engine {
namespace {
// "enabled": false in a scene file authors a component that starts disabled.
template <class T>
void EnabledField(ComponentTypeBuilder<T>& builder) {
  // The casts turn Component's member functions into members of T, the type this builder works
  // with, and pick the matching overload. Going through SetEnabled, rather than a plain field,
  // lets the component react to the change.
  builder.Property("enabled", static_cast<bool (T::*)() const>(&Component::enabled),
                   static_cast<void (T::*)(bool)>(&Component::SetEnabled));
}
}  // namespace

void RegisterGraphicsTypes(ComponentRegistry& registry) {
  auto camera = registry.Register<Camera>("Camera");
  EnabledField(camera);
  camera.Field("fieldOfView", &Camera::fieldOfView)
      .Field("keepWidthBelowAspect", &Camera::keepWidthBelowAspect)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor)
      .Field("hazeStart", &Camera::hazeStart)
      .Field("hazeEnd", &Camera::hazeEnd)
      .Field("hazeAmount", &Camera::hazeAmount);

  auto light = registry.Register<DirectionalLight>("DirectionalLight");
  EnabledField(light);
  light.Field("color", &DirectionalLight::color)
      .Field("intensity", &DirectionalLight::intensity)
      .Field("ambientColor", &DirectionalLight::ambientColor)
      .Field("groundColor", &DirectionalLight::groundColor)
      .Field("shadows", &DirectionalLight::shadows)
      .Field("shadowStrength", &DirectionalLight::shadowStrength)
      .Field("shadowDistance", &DirectionalLight::shadowDistance)
      .Field("shadowResolution", &DirectionalLight::shadowResolution);

  auto renderer = registry.Register<MeshRenderer>("MeshRenderer");
  EnabledField(renderer);
  // The names stand in the order of PrimitiveMesh's enumerators; a new shape has to be added in
  // both places, at the same position.
  renderer.EnumField("mesh", &MeshRenderer::mesh, {"Box", "Sphere", "Cylinder", "Ring", "Quad"})
      .Field("sharedMaterial", &MeshRenderer::sharedMaterial);

  auto sky = registry.Register<SkyRenderer>("SkyRenderer");
  EnabledField(sky);
  sky.Field("material", &SkyRenderer::material);

  // Each call makes a fresh DrawLists, so scenes do not share lists. A scene made without this
  // system gets nullptr from DrawLists::Of.
  registry.RegisterSystem("draw lists",
                          [](Scene&) -> std::unique_ptr<SceneSystem> { return std::make_unique<DrawLists>(); });
}

}  // namespace snake::engine
