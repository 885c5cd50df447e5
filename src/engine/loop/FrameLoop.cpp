/*
 * Turns one frame of varying length into a whole number of fixed physics ticks, run before the
 * scene's per-frame steps. Time too short for a tick waits in the accumulator for the next Update.
 * EndFrame comes after drawing, because the load it processes may replace the scene Update
 * returned.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

namespace snake::engine {

Scene* FrameLoop::Update(float deltaTime) {
  const float dt = std::isfinite(deltaTime) ? std::clamp(deltaTime, 0.0f, Time::kMaximumDeltaTime) : 0.0f;
  services.time.BeginFrame(dt);

  if (feedPointer_) feedPointer_(frameIndex_);
  services.pointer.BeginFrame();
  ++frameIndex_;

  ticksInLastFrame_ = 0;
  Scene* scene = services.scenes.current();
  // Returning here leaves the accumulator alone, so time spent without a scene never becomes owed
  // ticks.
  if (!scene) return nullptr;
  scene->RunBeforeFirstFrame();

  // A tick is due once the accumulator holds a whole fixed step (within rounding).
  constexpr double kStep = Time::kFixedDeltaTime;
  accumulator_ += dt;
  // With 0.05 s accumulated, two ticks run and about 0.01 s carries over.
  while (accumulator_ + 1e-7 >= kStep) {
    accumulator_ -= kStep;
    services.time.SetInPhysicsStep(true);
    scene->RunPhysicsTick(Time::kFixedDeltaTime);
    services.time.SetInPhysicsStep(false);
    services.time.CountPhysicsTick();
    ++ticksInLastFrame_;
  }
  // The rounding allowance can leave this just below zero.
  if (accumulator_ < 0.0) accumulator_ = 0.0;

  scene->RunFrameUpdate();
  scene->ResumeSequences();
  scene->RunLateFrameUpdate();
  scene->RunAfterLateFrameUpdate();
  return scene;
}

void FrameLoop::EndFrame() {
  services.scenes.ProcessPendingLoad();
}

}  // namespace snake::engine
