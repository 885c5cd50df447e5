/*
 * Describes the sphere in local units, leaving world scale out.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ColliderShape SphereCollider::LocalShape() const {
  return {ColliderShape::Kind::Sphere, {}, radius.get()};
}

}  // namespace engine
