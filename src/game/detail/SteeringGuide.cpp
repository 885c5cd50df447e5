/*
 * Draws the player's live drag through DragPicture, or hides the picture when Shown says there is
 * none.
 */
#include "game/detail/SteeringGuide.h"

#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "game/detail/DragPicture.h"
#include "player/PlayerController.h"

namespace snake::game {
using engine::services;

// Integer division, as in PlayerController::ScreenDeadZone: a width of 1085 gives 108. The two
// must agree for the ring to match the real threshold.
float RestingDeadZone() {
  return static_cast<float>(services.screen.width / 10);
}

bool SteeringGuide::Shown(const PlayerController& snake, bool playing) {
  return playing && snake.takeInput && snake.touchStart && snake.IsActiveAndEnabled();
}

void SteeringGuide::LateFrameUpdate() {
  const DragPicture drag{picture, ring, knob, dots};
  const GameManager* manager = GameManager::ins;
  const bool playing = manager && manager->gameScreen->activeInHierarchy();
  const PlayerController& snake = *player;
  if (!Shown(snake, playing)) {
    drag.Hide();
    return;
  }
  // The snake's deadZone falls to 0 while steering, so the ring takes its size from the resting
  // value instead.
  drag.Draw(snake.pointA, snake.pointB, static_cast<float>(snake.deadZone), RestingDeadZone(), 1.0f);
}

}  // namespace snake::game
