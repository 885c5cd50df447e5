/*
 * Compares the entered collider's tag with two names and calls pc on a match; other tags do
 * nothing.
 */
#include "player/detail/ParentRB.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "player/PlayerController.h"

namespace snake::game {

void ParentRB::TriggerEntry(engine::Collider& other) {
  if (other.object().CompareTag("CheckPoint")) pc->ReachedCheckpoint(other);
  if (other.object().CompareTag("FinishPortal")) pc->ReachedFinishPortal(other);
}

}  // namespace snake::game
