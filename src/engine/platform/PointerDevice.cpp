/*
 * Routes each press either to the claim or to the pointer, and its lift the same way. A new press
 * is offered to the claim first, even while another button or finger owns the pointer; if refused,
 * it takes the pointer only when nobody owns it, and is otherwise dropped. Claimed presses are
 * remembered apart from the owner, so their lifts never release the pointer.
 */
#include "engine/platform/PointerDevice.h"

#include <algorithm>

#include "engine/services/Pointer.h"

namespace snake::engine {

bool PointerDevice::Claimed(Vec2 at, PressGesture& gesture) {
  // The number is used up even when the press is refused, so no two presses share one.
  gesture = ++lastGesture_;
  return claim_ && claim_->ClaimPress(gesture, at);
}

void PointerDevice::MouseDown(Vec2 at) {
  // One button: it cannot press again before it lifts.
  if (mouseClaimed_ || owner_ == Owner::Mouse) return;
  PressGesture gesture = 0;
  if (Claimed(at, gesture)) {
    mouseClaimed_ = true;
    mouseGesture_ = gesture;
    return;
  }
  if (owner_ != Owner::None) return;
  owner_ = Owner::Mouse;
  pointer_.Press(at);
}

void PointerDevice::MouseMove(Vec2 at) {
  if (mouseClaimed_) return;
  // A hovering mouse still tells where it is; a finger's drag is never overridden by it.
  if (owner_ != Owner::Touch) pointer_.MoveTo(at);
}

void PointerDevice::MouseUp(Vec2 at) {
  if (mouseClaimed_) {
    mouseClaimed_ = false;
    if (claim_) claim_->ClaimedRelease(mouseGesture_, at);
    return;
  }
  if (owner_ != Owner::Mouse) return;
  owner_ = Owner::None;
  // Moved first, so that the release happens where the button came up.
  pointer_.MoveTo(at);
  pointer_.Release();
}

void PointerDevice::TouchDown(std::int64_t finger, Vec2 at) {
  const auto claimed = [&](const ClaimedFinger& c) { return c.finger == finger; };
  // The finger that owns the pointer cannot press again before it lifts.
  if ((owner_ == Owner::Touch && finger == finger_) ||
      std::any_of(claimedFingers_.begin(), claimedFingers_.end(), claimed)) {
    return;
  }
  PressGesture gesture = 0;
  if (Claimed(at, gesture)) {
    claimedFingers_.push_back({finger, gesture});
    return;
  }
  if (owner_ != Owner::None) return;
  owner_ = Owner::Touch;
  finger_ = finger;
  pointer_.Press(at);
}

void PointerDevice::TouchMove(std::int64_t finger, Vec2 at) {
  if (owner_ == Owner::Touch && finger == finger_) pointer_.MoveTo(at);
}

void PointerDevice::TouchUp(std::int64_t finger, Vec2 at) {
  const auto claimed = std::find_if(claimedFingers_.begin(), claimedFingers_.end(),
                                    [&](const ClaimedFinger& c) { return c.finger == finger; });
  if (claimed != claimedFingers_.end()) {
    // Copied before the erase invalidates the iterator. The finger is forgotten before the
    // callback runs, so a call back into this class finds it lifted.
    const PressGesture gesture = claimed->gesture;
    claimedFingers_.erase(claimed);
    if (claim_) claim_->ClaimedRelease(gesture, at);
    return;
  }
  if (owner_ != Owner::Touch || finger != finger_) return;
  owner_ = Owner::None;
  pointer_.MoveTo(at);
  pointer_.Release();
}

void PointerDevice::Cancel() {
  mouseClaimed_ = false;
  claimedFingers_.clear();
  if (owner_ == Owner::None) return;
  owner_ = Owner::None;
  // A cancel brings no position, so the pointer is released where it last was.
  pointer_.Release();
}

}  // namespace snake::engine
