#pragma once
// A subsystem that lives with a scene and takes part in the frame at fixed points (physics, UI).
// Every scene gets one instance of each kind it is made with (the kinds registered for the run).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace snake::engine {

class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Frame step 3, once per fixed tick, after every physics-step call.
  virtual void Simulate(float fixedDeltaTime) { (void)fixedDeltaTime; }
  // Frame step 3, after Simulate (trigger entries).
  virtual void AfterSimulate() {}
  // Frame step 5, after every late frame update (UI pointer events).
  virtual void AfterLateFrameUpdate() {}
};

using SceneSystemFactory = std::function<std::unique_ptr<SceneSystem>(Scene&)>;

struct SceneSystemKind {
  std::string name;
  SceneSystemFactory make;
};
using SceneSystemKinds = std::vector<SceneSystemKind>;

}  // namespace snake::engine
