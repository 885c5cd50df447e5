#pragma once
// The platform's vibration through SDL: a game controller's rumble when one is plugged in, else
// the first haptic device that can rumble (a phone's vibrator is one, on Android). Open() fails
// quietly when there is neither, and the game then feels nothing.

#include <memory>

#include "engine/services/HapticOutput.h"

namespace snake::engine {

class HapticDevice : public HapticOutput {
 public:
  HapticDevice();
  ~HapticDevice() override;
  HapticDevice(const HapticDevice&) = delete;
  HapticDevice& operator=(const HapticDevice&) = delete;

  // True when a device that can rumble was found and opened.
  bool Open();
  void Close();
  bool open() const;

  void Rumble(float strength, float seconds) override;
  void Stop() override;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace snake::engine
