/*
 * Reports the box's unscaled edge lengths; its radius goes unused.
 */
#include "engine/physics/BoxCollider.h"

namespace snake::engine {

ColliderShape BoxCollider::LocalShape() const {
  return {ColliderShape::Kind::Box, size.get(), 0.0f};
}

}  // namespace snake::engine
