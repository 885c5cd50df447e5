#include "engine/physics/RigidBody.h"

namespace engine {

RigidBody::~RigidBody() {
  Leave();
}

void RigidBody::TransformChanged(const Transform&, TransformChange) {
  Moved();
}

}  // namespace engine
