#include "engine/io/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerAction.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

template <class T>
ComponentTypeBuilder<T> RegisterCollider(const char* name) {
  auto type = ComponentRegistry::Global().Register<T>(name);
  type.template Field<bool>("isTrigger", &T::isTrigger).template Field<Vec3>("center", &T::center);
  return type;
}

}  // namespace

// The component types and scene systems of engine/physics.
void RegisterPhysicsTypes() {
  RegisterSceneSystem("physics", [](Scene& scene) { return std::make_unique<PhysicsWorld>(scene); });

  ComponentRegistry::Global()
      .Register<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("constraints", &RigidBody::constraints);
  RegisterCollider<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
  RegisterCollider<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius);
  ComponentRegistry::Global()
      .Register<TriggerAction>("TriggerAction")
      .Field("target", &TriggerAction::target)
      .Field("method", &TriggerAction::method);
}

}  // namespace engine
