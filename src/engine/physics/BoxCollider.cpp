/*
 * Describes the box by its current size, with zero radius.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::LocalShape() const {
  return {ColliderShape::Kind::Box, size.get(), 0.0f};
}

}  // namespace engine
