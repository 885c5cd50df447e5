#pragma once
// Fake components for engine tests: they write down which hooks fired, in order.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace snake::testing_support {

// Every hook call of every recorder, as "label:hook", in call order.
std::vector<std::string>& HookLog();

class HookRecorder : public engine::Component {
 public:
  explicit HookRecorder(std::string name = "r") : label(std::move(name)) {}
  std::string label;
  int created = 0;
  int started = 0;
  int frameUpdates = 0;
  int physicsSteps = 0;
  int lateUpdates = 0;
  std::vector<engine::Collider*> triggers;
  // Optional extra work inside a hook (may throw an AuthoringFault).
  std::function<void()> onFrameUpdate;
  std::function<void()> onPhysicsStep;

 protected:
  void Created() override;
  void BeforeFirstFrame() override;
  void FrameUpdate() override;
  void PhysicsStep() override;
  void LateFrameUpdate() override;
  void TriggerEntry(engine::Collider& other) override;
};

}  // namespace snake::testing_support
