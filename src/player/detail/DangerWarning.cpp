#include "player/detail/DangerWarning.h"

#include "engine/audio/AudioSource.h"
#include "engine/fx/HapticCue.h"
#include "player/PlayerController.h"

namespace snake::game {

bool DangerWarning::Shaking(const PlayerController& snake) {
  // The burst clears takeInput and hides the head, and leaves vibrateSpheres as it was.
  return snake.vibrateSpheres && snake.takeInput && snake.IsActiveAndEnabled();
}

void DangerWarning::LateFrameUpdate() {
  const bool shaking = Shaking(*player);
  if (shaking && !warningFX->looping()) warningFX->Play();
  if (!shaking && warningFX->looping()) warningFX->Stop();
  if (!rumble) return;
  if (shaking) rumble->Keep();
  else rumble->Stop();
}

}  // namespace snake::game
