#pragma once
// The primary pointer (left mouse button or first touch), in pixels with the origin at the
// bottom-left and y up. It keeps this frame's and last frame's state, so "pressed this frame" is
// down && !wasDown. Devices and recordings feed it between frames; BeginFrame makes it current.

#include "common/Vec.h"

namespace snake::engine {

class Pointer {
 public:
  bool pressedThisFrame() const { return down_ && !wasDown_; }
  bool held() const { return down_; }  // also true in the frame of the press
  bool releasedThisFrame() const { return !down_ && wasDown_; }
  Vec2 position() const { return position_; }

  // Feeding side: what the device or recording says now.
  void Press(Vec2 at);
  void MoveTo(Vec2 at) { pendingPosition_ = at; }
  void Release() { pendingDown_ = false; }
  bool pendingDown() const { return pendingDown_; }
  Vec2 pendingPosition() const { return pendingPosition_; }

  // Frame step 1. A press and release between two frames still shows as a press this frame,
  // then a release in the next, so a quick tap is never lost.
  void BeginFrame();
  void Reset() { *this = Pointer{}; }

 private:
  bool down_ = false;
  bool wasDown_ = false;
  Vec2 position_{};
  bool pendingDown_ = false;
  bool pressedSinceLastFrame_ = false;
  bool releaseOwed_ = false;
  Vec2 pendingPosition_{};
};

// The edges of the screen that a notch, a rounded corner, a status bar or a gesture bar may hide,
// in pixels from each side.
struct Insets {
  int top = 0;
  int right = 0;
  int bottom = 0;
  int left = 0;
  bool operator==(const Insets&) const = default;
};

// Screen size in pixels, and the part of it the player surely sees.
struct Screen {
  // The largest screen the game takes, whatever a GL could draw: 8192 pixels a side and 40
  // megapixels (an 8K picture; its offscreen targets take about 0.75 GB here).
  static constexpr int kMaxSide = 8192;
  static constexpr long long kMaxPixels = 40'000'000;
  static bool Allowed(long long width, long long height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
  }

  Screen() = default;
  Screen(int w, int h, Insets in = {}) : width(w), height(h), insets(in) {}

  int width = 1080;
  int height = 1920;
  Insets insets;
};

}  // namespace snake::engine
