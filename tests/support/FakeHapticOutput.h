#pragma once
// A haptic output that feels nothing and writes down every rumble and stop with the frame it came
// in. Installs itself in the services for its lifetime: make it after the SceneTestContext or run
// harness, whose reset of the services puts the null output back.

#include <cstdint>
#include <vector>

#include "engine/services/HapticOutput.h"

namespace snake::testing_support {

class FakeHapticOutput : public engine::HapticOutput {
 public:
  struct Call {
    bool stop = false;
    float strength = 0.0f;
    float seconds = 0.0f;
    std::uint64_t frame = 0;  // the frame loop's frame count at the call
  };

  FakeHapticOutput();
  ~FakeHapticOutput() override;
  FakeHapticOutput(const FakeHapticOutput&) = delete;
  FakeHapticOutput& operator=(const FakeHapticOutput&) = delete;

  void Rumble(float strength, float seconds) override;
  void Stop() override;

  // Rumbles of this strength, in order.
  std::vector<Call> RumblesOf(float strength) const;
  std::vector<Call> Stops() const;

  std::vector<Call> calls;
};

}  // namespace snake::testing_support
