#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

RigidBody::~RigidBody() {
  if (world_) world_->Remove(*this);
}

void RigidBody::Created() {
  world_ = scene().FindSystem<PhysicsWorld>();
  if (world_) world_->Add(*this);
}

}  // namespace engine
