#pragma once
// The snake's heat as a shape, so that it reads without colour vision: a thermometer whose column
// fills with the danger build-up, and which shakes and pulses, with a warning mark, while the
// snake vibrates. It reads the snake's danger state and changes nothing the snake reads; its
// motion comes from game time, never from the random source the levels draw from.

#include "common/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace snake::engine {
class RectLayout;
}

namespace snake::game {

class PlayerController;
class RoundedRect;

class HeatGauge : public engine::Component {
 public:
  engine::Ref<PlayerController> player;
  engine::Ref<engine::RectLayout> gauge;     // moved and scaled as a whole
  engine::Ref<RoundedRect> column;           // its fill amount is the heat
  engine::Ref<RoundedRect> bulb;             // takes the column's colour
  engine::Ref<engine::SceneObject> warning;  // shown while the snake vibrates
  float shakeUnits = 7.0f;                   // canvas units at the start of the vibration
  float pulse = 0.08f;                       // extra scale at the top of a pulse

  // The column's fill: the build-up clamped to [0, 1], full while the snake vibrates.
  static float Heat(const PlayerController& snake);

 protected:
  void BeforeFirstFrame() override;
  void LateFrameUpdate() override;

 private:
  Vec2 restPosition_{};
};

}  // namespace snake::game
