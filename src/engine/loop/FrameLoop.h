#pragma once
// Runs one frame of the current scene in the fixed order documented in engine/scene/Scene.h:
// pointer, before-first-frame, physics ticks (0.02 s each, from an accumulator), frame updates and
// sequences, late frame updates and UI events, render, then a scene load asked for in the frame.

#include <cstdint>
#include <functional>

namespace engine {

class Scene;

class FrameLoop {
 public:
  struct Hooks {
    // Frame step 1, before the pointer takes its state: a device or a recording feeds it.
    std::function<void(std::uint64_t frameIndex)> feedPointer;
    // Frame step 6.
    std::function<void(Scene& scene)> render;
  };

  explicit FrameLoop(Hooks hooks = {}) : hooks_(std::move(hooks)) {}

  // deltaTime is capped at Time::kMaximumDeltaTime so a hitch never runs hundreds of ticks.
  void RunFrame(float deltaTime);
  // Frames run so far; the index of the next frame.
  std::uint64_t frameIndex() const { return frameIndex_; }
  int ticksInLastFrame() const { return ticksInLastFrame_; }

 private:
  Hooks hooks_;
  double accumulator_ = 0.0;
  std::uint64_t frameIndex_ = 0;
  int ticksInLastFrame_ = 0;
};

}  // namespace engine
