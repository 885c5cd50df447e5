#pragma once
// Where vibration goes: a phone's vibrator or a game controller's rumble, through the platform.
// A run without one (headless, tests, a desktop with no controller) uses the null output, which
// feels nothing. The services hold the one in use (`services.haptics`, never null); whoever
// installs a device puts the null output back before the device goes.

namespace snake::engine {

class HapticOutput {
 public:
  virtual ~HapticOutput() = default;
  // Vibrates at `strength` 0..1 for `seconds`, in place of whatever is felt now.
  virtual void Rumble(float strength, float seconds) = 0;
  // Stops what is felt now, at once.
  virtual void Stop() = 0;
};

class NullHapticOutput : public HapticOutput {
 public:
  void Rumble(float, float) override {}
  void Stop() override {}
  static NullHapticOutput& Instance();
};

}  // namespace snake::engine
