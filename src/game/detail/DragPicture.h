#pragma once
// The picture of a drag: a ring around the press point as wide as the dead zone, lit once the
// finger has gone far enough to steer, a knob under the finger and a row of dots from the ring
// towards the way the head will fly. The live guide draws the player's own drag with it; the hint
// draws a made-up one. Positions are screen pixels (origin bottom-left), as the pointer gives them.

#include "common/Vec.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace snake::game {

class RoundedRect;

// A view of the parts a component holds as its own fields.
struct DragPicture {
  const engine::Ref<engine::SceneObject>& root;  // shown only while there is a drag to draw
  const engine::Ref<RoundedRect>& ring;
  const engine::Ref<RoundedRect>& knob;
  const engine::List<engine::Ref<RoundedRect>>& dots;  // nearest the ring first

  // A drag from `press` to `finger`; it steers once its length exceeds `deadZone` pixels (the
  // rule the snake applies). `ringRadius` is the dead zone at rest, which the ring always shows.
  // `alpha` fades the whole picture.
  void Draw(Vec2 press, Vec2 finger, float deadZone, float ringRadius, float alpha) const;
  void Hide() const;

  // Whether a drag of this length from the press point steers.
  static bool Steers(Vec2 press, Vec2 finger, float deadZone) {
    return (finger - press).SquaredLength() > deadZone * deadZone;
  }
};

// Screen pixels per unit of the canvas that holds this graphic's layout (1 without a canvas).
float PixelsPerCanvasUnit(const RoundedRect& graphic);
// Puts a graphic's centre on a screen point, its layout anchored at the canvas's lower-left.
void PlaceAt(RoundedRect& graphic, Vec2 screenPoint, float diameterPixels);

}  // namespace snake::game
