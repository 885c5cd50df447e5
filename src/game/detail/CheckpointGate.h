#pragma once
// The parts of a checkpoint gate that the level flow and the snake colour. A gate's children 1
// and 2 are its posts; each post's child 1 holds the lamp as its child 1 (red until the snake
// passes, then green).

#include "engine/scene/Transform.h"

namespace snake::game {

// post: 1 or 2. Raises an AuthoringFault when the gate lacks the part.
inline engine::Transform& CheckpointLamp(const engine::Transform& gate, int post) {
  return gate.GetChild(post).GetChild(1).GetChild(1);
}

}  // namespace snake::game
