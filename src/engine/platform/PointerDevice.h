#pragma once
// Turns mouse and touch input into the primary pointer: the left mouse button or the first
// finger, whichever pressed first, owns it until it lifts. Positions are screen pixels with the
// origin at the bottom-left. A lost focus or a cancelled touch lifts it, so a finger the window
// no longer sees never steers on by itself.
//
// A control the platform runs itself (the pause button, the card it opens) may claim a press
// before the pointer sees it: that press, its moves and its lift then never reach the pointer,
// whoever owns the pointer meanwhile. Any finger may press such a control.

#include <cstdint>
#include <vector>

#include "common/Vec.h"

namespace snake::engine {

class Pointer;

// Each press is one gesture, numbered as it comes, until its button or finger lifts.
using PressGesture = std::uint64_t;

class PressClaim {
 public:
  virtual ~PressClaim() = default;
  // True to take this press (and the rest of its gesture) away from the pointer.
  virtual bool ClaimPress(PressGesture gesture, Vec2 at) = 0;
  // A claimed gesture lifted at this point.
  virtual void ClaimedRelease(PressGesture gesture, Vec2 at) = 0;
};

class PointerDevice {
 public:
  explicit PointerDevice(Pointer& pointer) : pointer_(pointer) {}

  // Who may claim presses first; nullptr for nobody. Not owned.
  void SetClaim(PressClaim* claim) { claim_ = claim; }

  void MouseDown(Vec2 at);
  void MouseMove(Vec2 at);
  void MouseUp(Vec2 at);
  void TouchDown(std::int64_t finger, Vec2 at);
  void TouchMove(std::int64_t finger, Vec2 at);
  void TouchUp(std::int64_t finger, Vec2 at);
  // Focus lost, the app sent to the background, or the touch cancelled: the pointer is lifted,
  // and claimed gestures are forgotten (their lifts, should they come, do nothing).
  void Cancel();

  bool held() const { return owner_ != Owner::None; }

 private:
  enum class Owner { None, Mouse, Touch };
  struct ClaimedFinger {
    std::int64_t finger;
    PressGesture gesture;
  };
  // Offers a new press to the claim; true when it took it.
  bool Claimed(Vec2 at, PressGesture& gesture);

  Pointer& pointer_;
  Owner owner_ = Owner::None;
  std::int64_t finger_ = 0;
  PressClaim* claim_ = nullptr;
  PressGesture lastGesture_ = 0;
  bool mouseClaimed_ = false;
  PressGesture mouseGesture_ = 0;
  std::vector<ClaimedFinger> claimedFingers_;
};

}  // namespace snake::engine
