#pragma once
// The warning of a shaking snake: a sound loop, and a vibration pattern when one is set, that go on
// while the snake vibrates and stop in the frame it cools (the finger lifted, the next level) or
// bursts. It only watches the snake's own state, so the danger rules stay where they are. It sits
// outside the snake, since the burst hides the snake's head and everything on it.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::engine {
class AudioSource;
class HapticCue;
}  // namespace snake::engine

namespace snake::game {

class PlayerController;

class DangerWarning : public engine::Component {
 public:
  engine::Ref<PlayerController> player;
  engine::Ref<engine::AudioSource> warningFX;  // a loop
  engine::Ref<engine::HapticCue> rumble;       // optional: a pattern (its `every` set)

  // The snake shakes now: vibrating, still steered, and not burst.
  static bool Shaking(const PlayerController& snake);

 protected:
  // After every frame update, so a release handled this frame is already seen.
  void LateFrameUpdate() override;
};

}  // namespace snake::game
