#pragma once
// Turns mouse and touch input into the primary pointer: the left mouse button or the first
// finger, whichever pressed first, owns it until it lifts. Positions are screen pixels with the
// origin at the bottom-left. A lost focus or a cancelled touch lifts it, so a finger the window
// no longer sees never steers on by itself.

#include <cstdint>

#include "common/Vec.h"

namespace engine {

class Pointer;

class PointerDevice {
 public:
  explicit PointerDevice(Pointer& pointer) : pointer_(pointer) {}

  void MouseDown(Vec2 at);
  void MouseMove(Vec2 at);
  void MouseUp(Vec2 at);
  void TouchDown(std::int64_t finger, Vec2 at);
  void TouchMove(std::int64_t finger, Vec2 at);
  void TouchUp(std::int64_t finger, Vec2 at);
  // Focus lost, the app sent to the background, or the touch cancelled.
  void Cancel();

  bool held() const { return owner_ != Owner::None; }

 private:
  enum class Owner { None, Mouse, Touch };
  Pointer& pointer_;
  Owner owner_ = Owner::None;
  std::int64_t finger_ = 0;
};

}  // namespace engine
