#include "engine/fx/HapticSetting.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Services.h"

namespace snake::engine {
namespace {
// Kept with the services, so that a run's pulses start again from none.
struct HapticPulses {
  HapticPulseId last = 0;
  HapticPulseId latest = 0;  // the one felt now, or 0 once stopped
};

HapticPulses& Pulses() {
  return services.caches.Get<HapticPulses>();
}
}  // namespace

bool VibrationOn() {
  return services.store.GetInt(kVibrationKey, 1) != 0;
}

void SetVibrationOn(bool on) {
  services.store.SetInt(kVibrationKey, on ? 1 : 0);
  if (!on) StopVibration(Pulses().latest);
}

void ToggleVibration() {
  SetVibrationOn(!VibrationOn());
}

HapticPulseId Vibrate(float strength, float seconds) {
  // A strength or length that is not a number feels like nothing, not like the strongest pulse.
  if (!VibrationOn() || !(strength > 0.0f) || !(seconds > 0.0f)) return 0;
  services.haptics->Rumble(std::min(strength, 1.0f), std::min(seconds, 10.0f));
  HapticPulses& pulses = Pulses();
  pulses.latest = ++pulses.last;
  return pulses.latest;
}

void StopVibration(HapticPulseId pulse) {
  HapticPulses& pulses = Pulses();
  if (pulse == 0 || pulse != pulses.latest) return;
  services.haptics->Stop();
  pulses.latest = 0;
}

}  // namespace snake::engine
