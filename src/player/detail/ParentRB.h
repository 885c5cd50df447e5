#pragma once
// Relays trigger entries of the snake's physics body to the controller, by the entered
// collider's tag: checkpoints and the finish portal.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::game {

class PlayerController;

class ParentRB : public engine::Component {
 public:
  engine::Ref<PlayerController> pc;

 protected:
  void TriggerEntry(engine::Collider& other) override;
};

}  // namespace snake::game
