#pragma once
// Game time. The frame loop advances it; inside a physics-step call deltaTime() is the fixed step.

#include <cstdint>

namespace snake::engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;          // seconds per physics tick
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // a hitch never runs more game time

  float deltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : frameDeltaTime_; }
  float frameDeltaTime() const { return frameDeltaTime_; }
  double time() const { return time_; }                     // game seconds since the run began, at this frame
  std::uint64_t frameCount() const { return frameCount_; }  // frames begun so far, from 1
  std::uint64_t physicsTicks() const { return physicsTicks_; }

  // The frame loop's side.
  void BeginFrame(float cappedDeltaTime) {
    frameDeltaTime_ = cappedDeltaTime;
    time_ += static_cast<double>(cappedDeltaTime);
    ++frameCount_;
  }
  void SetInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }
  void CountPhysicsTick() { ++physicsTicks_; }
  void Reset() { *this = Time{}; }

 private:
  float frameDeltaTime_ = 0.0f;
  double time_ = 0.0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t physicsTicks_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace snake::engine
