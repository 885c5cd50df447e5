/*
 * Keeps one owner per coroutine frame, and has each wait record its terms in the promise for the
 * resumer to stamp.
 */
#include "engine/time/Sequence.h"

namespace snake::engine {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // Emptied, or both destructors would destroy the same frame.
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

Sequence::Handle Sequence::Release() noexcept {
  Handle h = handle_;
  handle_ = {};
  return h;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.waitsForTime = true;
  p.waitSeconds = seconds;
  // Drops an earlier WaitUntil's predicate, since a set `until` means a condition wait.
  p.until = nullptr;
  p.waitUnstamped = true;
}

void WaitUntil::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  p.waitsForTime = false;
  p.until = std::move(predicate);
  p.waitUnstamped = true;
}

}  // namespace snake::engine
