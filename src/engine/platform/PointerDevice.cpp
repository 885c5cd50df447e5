/*
 * Feeds one Pointer from two kinds of input, with owner_ deciding whose events count. A press is
 * taken only while nobody owns the pointer, and a lift only from the owner, so each Press is
 * paired with one Release.
 */
#include "engine/platform/PointerDevice.h"

#include "engine/services/Pointer.h"

namespace engine {

void PointerDevice::MouseDown(Vec2 at) {
  if (owner_ != Owner::None) return;
  owner_ = Owner::Mouse;
  pointer_.Press(at);
}

void PointerDevice::MouseMove(Vec2 at) {
  // A hovering mouse still tells where it is; a finger's drag is never overridden by it.
  if (owner_ != Owner::Touch) pointer_.MoveTo(at);
}

void PointerDevice::MouseUp(Vec2 at) {
  if (owner_ != Owner::Mouse) return;
  owner_ = Owner::None;
  // The pointer moves before it is released, so the release happens where the button was lifted.
  pointer_.MoveTo(at);
  pointer_.Release();
}

void PointerDevice::TouchDown(std::int64_t finger, Vec2 at) {
  if (owner_ != Owner::None) return;
  owner_ = Owner::Touch;
  finger_ = finger;
  pointer_.Press(at);
}

void PointerDevice::TouchMove(std::int64_t finger, Vec2 at) {
  if (owner_ == Owner::Touch && finger == finger_) pointer_.MoveTo(at);
}

void PointerDevice::TouchUp(std::int64_t finger, Vec2 at) {
  if (owner_ != Owner::Touch || finger != finger_) return;
  owner_ = Owner::None;
  pointer_.MoveTo(at);
  pointer_.Release();
}

void PointerDevice::Cancel() {
  if (owner_ == Owner::None) return;
  // With the owner cleared, the real lift that may still arrive later is ignored.
  owner_ = Owner::None;
  pointer_.Release();
}

}  // namespace engine
