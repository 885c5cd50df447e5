#pragma once
// Shows the player's own drag while a finger is down in play: where it went down, the dead zone
// around that point (lit once the drag is long enough to steer) and the way the head will fly.
// It reads the snake's pointer state and changes nothing the snake reads.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace snake::game {

class PlayerController;
class RoundedRect;

class SteeringGuide : public engine::Component {
 public:
  engine::Ref<PlayerController> player;
  engine::Ref<engine::SceneObject> picture;  // the parts below hang under it
  engine::Ref<RoundedRect> ring;
  engine::Ref<RoundedRect> knob;
  engine::List<engine::Ref<RoundedRect>> dots;

  // A drag is drawn: play is on, the snake takes input, and the finger is down.
  static bool Shown(const PlayerController& snake, bool playing);

 protected:
  // After the frame updates, so this frame's pointer sample and screen switch are seen.
  void LateFrameUpdate() override;
};

// The dead zone at rest, in pixels, as the snake measures it: a tenth of the screen's width.
float RestingDeadZone();

}  // namespace snake::game
