#pragma once
// Something felt, authored beside the sound it goes with: one pulse on Play() (a trigger's or a
// particle effect's), or, with `every` set, a pattern that goes on while its owner keeps calling
// Keep() each frame and ends on Stop(). Felt only while vibration is on.

#include "engine/fx/HapticSetting.h"
#include "engine/scene/Component.h"

namespace snake::engine {

class HapticCue : public Component {
 public:
  float strength = 1.0f;  // 0..1
  float seconds = 0.1f;   // length of one pulse
  float every = 0.0f;     // seconds of game time from one pulse of a pattern to the next

  // One pulse now.
  void Play();
  // The pattern goes on: a pulse on the first call, then one whenever `every` seconds of game
  // time have passed since the last.
  void Keep();
  // The pattern ends, and its pulse with it; a no-op when none goes on.
  void Stop();
  bool keeping() const { return keeping_; }

 private:
  HapticPulseId pulse_ = 0;
  bool keeping_ = false;
  float sincePulse_ = 0.0f;
};

}  // namespace snake::engine
