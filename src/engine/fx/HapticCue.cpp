#include "engine/fx/HapticCue.h"

#include "engine/services/Services.h"

namespace snake::engine {

void HapticCue::Play() {
  pulse_ = Vibrate(strength, seconds);
}

void HapticCue::Keep() {
  if (keeping_) {
    if (!(every > 0.0f)) return;  // no repeat: the first pulse is the whole pattern
    sincePulse_ += services.time.deltaTime();
    if (sincePulse_ < every) return;
    sincePulse_ -= every;
    // A long frame does not queue up pulses that would have been felt already.
    if (sincePulse_ >= every) sincePulse_ = 0.0f;
  } else {
    keeping_ = true;
    sincePulse_ = 0.0f;
  }
  Play();
}

void HapticCue::Stop() {
  if (!keeping_) return;
  keeping_ = false;
  StopVibration(pulse_);
  pulse_ = 0;
}

}  // namespace snake::engine
