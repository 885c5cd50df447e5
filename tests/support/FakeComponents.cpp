/*
 * Writes each hook call to its recorder's own tally and to one log shared by every recorder in the
 * process, which nothing here empties between tests.
 */
#include "FakeComponents.h"

using namespace snake;

namespace snake::testing_support {

std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

void HookRecorder::Created() {
  ++created;
  HookLog().push_back(label + ":created");
}
void HookRecorder::BeforeFirstFrame() {
  ++started;
  HookLog().push_back(label + ":start");
}
void HookRecorder::FrameUpdate() {
  ++frameUpdates;
  HookLog().push_back(label + ":frame");
  // Counted and logged first, so a callback that throws still leaves its hook on record.
  if (onFrameUpdate) onFrameUpdate();
}
void HookRecorder::PhysicsStep() {
  ++physicsSteps;
  HookLog().push_back(label + ":physics");
  if (onPhysicsStep) onPhysicsStep();
}
void HookRecorder::LateFrameUpdate() {
  ++lateUpdates;
  HookLog().push_back(label + ":late");
}
void HookRecorder::TriggerEntry(engine::Collider& other) {
  triggers.push_back(&other);
  HookLog().push_back(label + ":trigger");
}

}  // namespace snake::testing_support
