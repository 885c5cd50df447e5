/*
 * Puts itself in the global services as the haptic output and keeps each call in one list, which
 * the two queries filter into copies without changing it.
 */
#include "support/FakeHapticOutput.h"

#include "engine/services/Services.h"

using namespace snake;

namespace snake::testing_support {

FakeHapticOutput::FakeHapticOutput() {
  engine::services.haptics = this;
}

FakeHapticOutput::~FakeHapticOutput() {
  // Puts the null output back only while this fake is still the one installed, so an output set
  // since then is not displaced.
  if (engine::services.haptics == this) engine::services.haptics = &engine::NullHapticOutput::Instance();
}

void FakeHapticOutput::Rumble(float strength, float seconds) {
  calls.push_back({false, strength, seconds, engine::services.time.frameCount()});
}

void FakeHapticOutput::Stop() {
  calls.push_back({true, 0.0f, 0.0f, engine::services.time.frameCount()});
}

std::vector<FakeHapticOutput::Call> FakeHapticOutput::RumblesOf(float strength) const {
  std::vector<Call> found;
  for (const Call& c : calls) {
    if (!c.stop && c.strength == strength) found.push_back(c);
  }
  return found;
}

std::vector<FakeHapticOutput::Call> FakeHapticOutput::Stops() const {
  std::vector<Call> found;
  for (const Call& c : calls) {
    if (c.stop) found.push_back(c);
  }
  return found;
}

}  // namespace snake::testing_support
