/*
 * Gives the radius in local units; the object's scale is not applied here.
 */
#include "engine/physics/SphereCollider.h"

namespace snake::engine {

ColliderShape SphereCollider::LocalShape() const {
  return {ColliderShape::Kind::Sphere, {}, radius.get()};
}

}  // namespace snake::engine
