#pragma once
// What a collider and a rigid body both keep to be part of their scene's physics world: the world,
// found when the component is created, and their slot in it (-1 while the world does not know
// them). They join when created in a scene that has a world, tell it when their place in the
// hierarchy changes, and leave when destroyed: each calls Leave() from its own destructor, while
// it is still whole. Defined in PhysicsMember.cpp for the two kinds there are.

#include "engine/scene/Component.h"

namespace snake::engine {

class PhysicsWorld;

template <class Self>
class PhysicsMember : public Component {
 protected:
  void Created() override;
  void HierarchyChanged() override;
  void Moved();
  void Leave();

  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;  // the world's handle, -1 while it is not known to a world

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Collider;
class RigidBody;
extern template class PhysicsMember<Collider>;
extern template class PhysicsMember<RigidBody>;

}  // namespace snake::engine
