#pragma once
// The player's choice of vibration, kept in the store under its own key beside the sound setting,
// and the one way the game reaches the haptic output: nothing is felt while it is off.

#include <cstdint>

namespace snake::engine {

// 0 off; 1 (or absent) on.
inline constexpr const char* kVibrationKey = "vibration";

// One pulse started on the haptic output; 0 stands for none (vibration off).
using HapticPulseId = std::uint64_t;

bool VibrationOn();
// Stores the choice; turning it off stops what is felt now.
void SetVibrationOn(bool on);
void ToggleVibration();
// Vibrates at `strength` 0..1 for `seconds` when vibration is on; 0 when it is off.
HapticPulseId Vibrate(float strength, float seconds);
// Stops the pulse when it is still the latest one: a pattern's end does not cut short a stronger
// pulse started after it.
void StopVibration(HapticPulseId pulse);

}  // namespace snake::engine
