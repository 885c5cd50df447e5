/*
 * Tells the registry how to make the physics world of a scene and which fields of each physics
 * component can be authored, and under which names. Collider fields are wrapped in ColliderField,
 * so a codec here reads and writes them as the plain value inside. The fields both colliders share
 * are registered by one helper, and each collider then chains its own.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/TriggerAction.h"

namespace snake::engine {

// A collider field is authored as the value it holds.
template <class T>
struct FieldCodec<ColliderField<T>> {
  // The wrapped type's label, so the wrapper does not show. This specialization has to stand
  // before the first use of a codec for a ColliderField.
  static const char* Label() { return FieldCodec<T>::Label(); }
  static void Read(const Json& v, ColliderField<T>& out, LoadContext& ctx) {
    // The plain codec needs a T to read into; it starts from the current value, and the result
    // goes back through the wrapper's assignment.
    T value = out;
    FieldCodec<T>::Read(v, value, ctx);
    out = value;
  }
  static Json Write(const ColliderField<T>& v) { return FieldCodec<T>::Write(v.get()); }
};

namespace {

template <class T>
ComponentTypeBuilder<T> RegisterCollider(ComponentRegistry& registry, const char* name) {
  // Returned at the end so that the caller can go on adding fields, as with "size" for the box.
  auto type = registry.Register<T>(name);
  type.template Field<ColliderField<bool>>("isTrigger", &T::isTrigger)
      .template Field<ColliderField<Vec3>>("center", &T::center);
  return type;
}

}  // namespace

void RegisterPhysicsTypes(ComponentRegistry& registry) {
  registry.RegisterSystem("physics", [](Scene& scene) { return std::make_unique<PhysicsWorld>(scene); });

  registry.Register<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("constraints", &RigidBody::constraints);
  RegisterCollider<BoxCollider>(registry, "BoxCollider").Field("size", &BoxCollider::size);
  RegisterCollider<SphereCollider>(registry, "SphereCollider").Field("radius", &SphereCollider::radius);
  registry.Register<TriggerAction>("TriggerAction")
      .Field("target", &TriggerAction::target)
      .Field("method", &TriggerAction::method);
}

}  // namespace snake::engine
