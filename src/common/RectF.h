#pragma once

namespace snake {

// x, y of the lower-left corner, then width and height.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool Contains(float px, float py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
  constexpr bool operator==(const RectF&) const = default;
};

}  // namespace snake
