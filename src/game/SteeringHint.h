#pragma once
// A finger drawn by the game that shows how to steer: it presses, the dead-zone ring appears, it
// drags out of the ring, the ring lights and the dots point the way, then it lifts and starts
// again. It plays on the start screen, and in play on level 1 until the player's first drag that
// steers (a drag that stays inside the dead zone does not count). A new scene (Retry) starts it
// again. Play never waits for it, and it changes nothing the game reads.

#include "common/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace snake::engine {
class Camera;
}

namespace snake::game {

class PlayerController;
class RoundedRect;

class SteeringHint : public engine::Component {
 public:
  static constexpr float kPeriodSeconds = 2.8f;

  engine::Ref<PlayerController> player;
  engine::Ref<engine::SceneObject> picture;
  engine::Ref<RoundedRect> ring;
  engine::Ref<RoundedRect> knob;
  engine::List<engine::Ref<RoundedRect>> dots;
  engine::Ref<RoundedRect> finger;     // its pivot is its round tip's centre
  engine::Ref<engine::Camera> camera;  // what shows the snake, so the drag is drawn beside it
  float besideSnake = 60.0f;           // canvas units between the snake and the ring
  Vec2 dragWay{0.6f, 0.8f};            // the direction the drawn drag takes
  float dragRings = 2.0f;              // the drag's length, in dead zones

  // Where the drawn drag stands at a time of its loop.
  struct Pose {
    float alpha = 0.0f;   // the whole picture
    float travel = 0.0f;  // 0 at the press point, 1 at the end of the drag
    float lift = 0.0f;    // the finger's height above the screen, 0 pressed, 1 lifted
    bool down = false;    // the ring and the drag are drawn
  };
  static Pose PoseAt(float seconds);
  // Where the drawn finger presses, in screen pixels: level with the snake's head, to its right,
  // far enough that the ring leaves the head clear.
  Vec2 PressPoint() const;

  bool shown() const { return shown_; }
  bool steered() const { return steered_; }

 protected:
  // After the frame updates: the pointer of this frame and the screen it switched to are seen.
  void LateFrameUpdate() override;

 private:
  void Draw();

  bool shown_ = false;
  bool steered_ = false;  // the player has steered since the scene loaded
  float clock_ = 0.0f;
};

}  // namespace snake::game
