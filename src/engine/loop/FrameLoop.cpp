/*
 * Splits a variable frame time into fixed physics ticks, then runs one round of updates on the
 * current scene. The accumulator carries leftover time into the next frame. Without a scene,
 * pending loads are still processed.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

namespace engine {

void FrameLoop::RunFrame(float deltaTime) {
  // A NaN would pass through the clamp and stay in the accumulator for good.
  const float dt = std::isfinite(deltaTime) ? std::clamp(deltaTime, 0.0f, Time::kMaximumDeltaTime) : 0.0f;
  services.time.BeginFrame(dt);

  if (hooks_.feedPointer) hooks_.feedPointer(frameIndex_);
  services.pointer.BeginFrame();
  ++frameIndex_;

  ticksInLastFrame_ = 0;
  if (Scene* scene = services.scenes.current()) {
    scene->RunBeforeFirstFrame();

    // A tick is due once the accumulator holds a whole fixed step (within rounding).
    constexpr double kStep = Time::kFixedDeltaTime;
    accumulator_ += dt;
    // From an empty accumulator, a dt of 0.05 gives two ticks and leaves about 0.01.
    while (accumulator_ + 1e-7 >= kStep) {
      accumulator_ -= kStep;
      services.time.SetInPhysicsStep(true);
      scene->RunPhysicsTick(Time::kFixedDeltaTime);
      services.time.SetInPhysicsStep(false);
      services.time.CountPhysicsTick();
      ++ticksInLastFrame_;
    }
    // The rounding tolerance can take a step slightly early, leaving a tiny negative remainder.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    scene->RunFrameUpdate();
    scene->ResumeSequences();
    scene->RunLateFrameUpdate();
    scene->RunAfterLateFrameUpdate();
    if (hooks_.render) hooks_.render(*scene);
  }
  services.scenes.ProcessPendingLoad();
}

}  // namespace engine
