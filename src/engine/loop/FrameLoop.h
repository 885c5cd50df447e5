#pragma once
// Runs one frame of the current scene in the fixed order documented in engine/scene/Scene.h:
// pointer, before-first-frame, physics ticks (0.02 s each, from an accumulator), frame updates and
// sequences, late frame updates and UI events (Update); the mode that draws then renders the scene
// Update gave it; EndFrame then loads a scene asked for in the frame.

#include <cstdint>
#include <functional>

namespace snake::engine {

class Scene;

class FrameLoop {
 public:
  // Frame step 1, before the pointer takes its state: a device or a recording feeds it.
  using PointerFeed = std::function<void(std::uint64_t frameIndex)>;

  explicit FrameLoop(PointerFeed feedPointer = {}) : feedPointer_(std::move(feedPointer)) {}

  // Frame steps 1 to 5. deltaTime is capped at Time::kMaximumDeltaTime so a hitch never runs
  // hundreds of ticks. The scene to draw (step 6), or nullptr when none is loaded.
  Scene* Update(float deltaTime);
  // The last step: a scene load asked for during the frame.
  void EndFrame();
  // A frame with nothing drawn: headless runs and tests.
  void RunFrame(float deltaTime) {
    Update(deltaTime);
    EndFrame();
  }

  // Frames run so far; the index of the next frame.
  std::uint64_t frameIndex() const { return frameIndex_; }
  int ticksInLastFrame() const { return ticksInLastFrame_; }

 private:
  PointerFeed feedPointer_;
  double accumulator_ = 0.0;
  std::uint64_t frameIndex_ = 0;
  int ticksInLastFrame_ = 0;
};

}  // namespace snake::engine
