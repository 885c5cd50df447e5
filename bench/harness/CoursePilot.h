#pragma once
// A player for measurements and soak runs: it steers the snake of the current scene through the
// pointer alone, straight at the level's finish portal, and lets go to cool down before the snake
// would burst. Courses built for it keep the way from each start to its portal free of platforms.

#include <cstdint>

#include "common/Vec.h"

namespace snake::engine {
class Pointer;
}

namespace snake::harness {

class CoursePilot {
 public:
  struct Settings {
    float hotBurstTime = 0.85f;   // lets go once the danger has come this far (1 starts the shake)
    float coolBurstTime = 0.02f;  // steers again once the danger has fallen back this far
    float dragPixels = 400.0f;    // length of the drag, well past any dead zone
    // Above zero: ignores the portal and steers round a circle, turning this many degrees a second
    // (keeps a full chain in the air for as long as the danger allows).
    float circleDegreesPerSecond = 0.0f;
    float climbSeconds = 0.0f;  // before circling, steer straight up this long
  };

  CoursePilot() = default;
  explicit CoursePilot(const Settings& settings) : settings_(settings) {}

  // Decides the pointer for the frame about to run: call where a device would feed it.
  void Feed(engine::Pointer& pointer, float frameTime);
  Settings& settings() { return settings_; }
  std::uint64_t presses() const { return presses_; }

 private:
  enum class State { Up, Pressed, Steering, Cooling };
  Settings settings_;
  State state_ = State::Up;
  Vec2 pressPoint_{};
  float circleAngle_ = 90.0f;
  float climbed_ = 0.0f;
  std::uint64_t presses_ = 0;
};

}  // namespace snake::harness
