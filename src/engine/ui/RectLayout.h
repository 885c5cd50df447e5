#pragma once
// The layout rectangle of a UI object, in canvas units (the canvas is scaled from its reference
// resolution). The rectangle is placed in its parent's rectangle by anchors (fractions of the
// parent), a position of the pivot relative to the anchors, and a size added to the span between
// the anchors. Its local rectangle has its origin at the pivot.

#include "common/RectF.h"
#include "common/Vec.h"
#include "engine/scene/Component.h"

namespace snake::engine {

class Canvas;

class RectLayout : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};             // fractions 0..1 of the size
  Vec2 anchoredPosition{0.0f, 0.0f};  // pivot relative to the anchor reference point
  Vec2 sizeDelta{100.0f, 100.0f};     // size minus the span between the anchors
  // A top UI object is placed in the canvas's safe area (clear of a notch or a gesture bar)
  // instead of the whole canvas. Ignored below the top.
  bool inSafeArea = false;

  // The local rectangle: origin at the pivot, in canvas units.
  RectF rect() const;
  // The local rectangle snapped to whole screen pixels when the canvas renders pixel-perfect.
  RectF PixelAdjustedRect() const;
  // The anchor-relative size: equal to the size when both anchors meet in a point.
  Vec2 AnchorRelativeSize() const { return sizeDelta; }
  // The parent's rectangle in the parent's local space (the canvas's for a top UI object).
  RectF ParentRect() const;
  // Where the pivot sits in the parent's local space.
  Vec2 PivotInParent() const;
  // Lower-left corner of the rectangle in canvas space (the canvas's lower-left is (0, 0)).
  Vec2 CanvasPosition() const;
  // A point of the local plane in canvas space, through this object's and its parents' scales.
  Vec2 LocalToCanvasPoint(Vec2 local) const;
  // The rectangle as drawn, in canvas space: scaled as its object and its parents are.
  RectF CanvasRect() const;
  // The canvas above this object, or nullptr.
  Canvas* FindCanvas() const;

  // Screen pixels (origin bottom-left) to this rectangle's local plane (origin at the pivot).
  // False when the point cannot be converted (no canvas); local is left as it was then.
  bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;
  // Screen pixels inside the rectangle?
  bool ContainsScreenPoint(Vec2 screenPoint) const;
};

}  // namespace snake::engine
