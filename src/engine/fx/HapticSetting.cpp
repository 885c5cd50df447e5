#include "engine/fx/HapticSetting.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Services.h"

namespace engine {
namespace {
HapticPulseId lastPulse = 0;
HapticPulseId latestPulse = 0;  // the one felt now, or 0 once stopped
}  // namespace

bool VibrationOn() {
  return services.store.GetInt(kVibrationKey, 1) != 0;
}

void SetVibrationOn(bool on) {
  services.store.SetInt(kVibrationKey, on ? 1 : 0);
  if (!on) StopVibration(latestPulse);
}

void ToggleVibration() {
  SetVibrationOn(!VibrationOn());
}

HapticPulseId Vibrate(float strength, float seconds) {
  // A strength or length that is not a number feels like nothing, not like the strongest pulse.
  if (!VibrationOn() || !(strength > 0.0f) || !(seconds > 0.0f)) return 0;
  services.haptics->Rumble(std::min(strength, 1.0f), std::min(seconds, 10.0f));
  latestPulse = ++lastPulse;
  return latestPulse;
}

void StopVibration(HapticPulseId pulse) {
  if (pulse == 0 || pulse != latestPulse) return;
  services.haptics->Stop();
  latestPulse = 0;
}

}  // namespace engine
