/*
 * Leaves the world while still a whole RigidBody, and reports every kind of transform change as a
 * move.
 */
#include "engine/physics/RigidBody.h"

namespace snake::engine {

RigidBody::~RigidBody() {
  Leave();
}

void RigidBody::TransformChanged(const Transform&, TransformChange) {
  Moved();
}

}  // namespace snake::engine
