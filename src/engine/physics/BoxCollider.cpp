#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::LocalShape() const {
  return {ColliderShape::Kind::Box, size, 0.0f};
}

}  // namespace engine
