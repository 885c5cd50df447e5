#include "engine/services/Pointer.h"

namespace snake::engine {

void Pointer::Press(Vec2 at) {
  if (!pendingDown_) pressedSinceLastFrame_ = true;
  pendingDown_ = true;
  pendingPosition_ = at;
}

void Pointer::BeginFrame() {
  wasDown_ = down_;
  position_ = pendingPosition_;
  if (releaseOwed_) {
    // The one-frame tap of the previous frame ends now; a newer press waits one more frame.
    releaseOwed_ = false;
    down_ = false;
    return;
  }
  if (pressedSinceLastFrame_ && wasDown_) {
    // Lifted and pressed again between two frames: the lift shows first.
    down_ = false;
    return;
  }
  if (pressedSinceLastFrame_) {
    pressedSinceLastFrame_ = false;
    down_ = true;
    releaseOwed_ = !pendingDown_;  // pressed and lifted between two frames: still one press frame
    return;
  }
  down_ = pendingDown_;
}

}  // namespace snake::engine
