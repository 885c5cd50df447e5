/*
 * Works out UI rectangles and carries points between local, canvas and screen space. Nothing is
 * cached: rect() asks for the parent's rectangle, which asks its own parent, up to the canvas, so
 * a change anywhere above shows at the next call. Points climb by scale and pivot, come down by
 * the inverse, and meet the screen through the canvas's scale factor.
 */
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace snake::engine {
namespace {
// Looks at the direct parent only. A parent object without a RectLayout ends the chain, even if
// one sits higher up.
const RectLayout* ParentLayout(const RectLayout& layout) {
  const Transform* parent = layout.transform().parent();
  return parent ? parent->object().GetComponent<RectLayout>() : nullptr;
}
const Canvas* ParentCanvas(const RectLayout& layout) {
  const Transform* parent = layout.transform().parent();
  return parent ? parent->object().GetComponent<Canvas>() : nullptr;
}
Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vec2 ScaleXY(const Transform& t) {
  return {t.localScale().x, t.localScale().y};
}
// An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
float SafeDiv(float a, float b) {
  return b != 0.0f ? a / b : 0.0f;
}

// A local point of `layout` in canvas space: up through each parent's pivot and scale.
Vec2 LocalToCanvas(const RectLayout& layout, Vec2 local) {
  // Scale applies about the pivot, before the shift: local (10, 0) at scale 2 with its pivot at
  // (100, 50) becomes (120, 50). Only scale and position count; a rotation of the transform is not
  // looked at.
  const Vec2 inParent = Scale(ScaleXY(layout.transform()), local) + layout.PivotInParent();
  if (const RectLayout* parent = ParentLayout(layout)) return LocalToCanvas(*parent, inParent);
  return inParent;
}
Vec2 CanvasToLocal(const RectLayout& layout, Vec2 canvasPoint) {
  Vec2 inParent = canvasPoint;
  // The outermost parent is undone first, so the recursion comes before this layout's own step.
  if (const RectLayout* parent = ParentLayout(layout)) inParent = CanvasToLocal(*parent, canvasPoint);
  const Vec2 s = ScaleXY(layout.transform());
  const Vec2 d = inParent - layout.PivotInParent();
  return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y)};
}
}  // namespace

RectF RectLayout::ParentRect() const {
  if (const RectLayout* parent = ParentLayout(*this)) return parent->rect();
  if (const Canvas* canvas = ParentCanvas(*this)) {
    if (inSafeArea) return canvas->SafeRect();
    const Vec2 size = canvas->Size();
    return {0.0f, 0.0f, size.x, size.y};
  }
  // With neither a layout nor a canvas as parent, the anchors span nothing and the size is just
  // sizeDelta.
  return {};
}

RectF RectLayout::rect() const {
  const RectF parent = ParentRect();
  // In a parent 400 wide, anchors 0.25 and 0.75 span 200; a sizeDelta of -20 leaves 180, and a
  // pivot of 0.5 puts the left edge at -90.
  const Vec2 size{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                  parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectLayout::PivotInParent() const {
  const RectF parent = ParentRect();
  // The pivot also picks the point between the anchors: with 0.25, 0.75 and a pivot of 0.5 in a
  // 400 wide parent starting at 0, that is 200 before anchoredPosition is added.
  const Vec2 reference = Lerp2(anchorMin, anchorMax, pivot);
  return Vec2{parent.x + parent.width * reference.x, parent.y + parent.height * reference.y} + anchoredPosition;
}

Vec2 RectLayout::CanvasPosition() const {
  const RectF r = rect();
  return LocalToCanvas(*this, {r.x, r.y});
}

Vec2 RectLayout::LocalToCanvasPoint(Vec2 local) const {
  return LocalToCanvas(*this, local);
}

RectF RectLayout::CanvasRect() const {
  const RectF r = rect();
  const Vec2 a = LocalToCanvas(*this, {r.x, r.y});
  const Vec2 b = LocalToCanvas(*this, {r.xMax(), r.yMax()});
  // A negative scale mirrors the corners.
  const float x = std::min(a.x, b.x);
  const float y = std::min(a.y, b.y);
  return {x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y};
}

Canvas* RectLayout::FindCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* canvas = t->object().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

RectF RectLayout::PixelAdjustedRect() const {
  const RectF r = rect();
  const Canvas* canvas = FindCanvas();
  if (!canvas || !canvas->pixelPerfect) return r;
  const float scale = canvas->ScaleFactor();
  if (scale <= 0.0f) return r;
  // Snap both corners on the screen, then bring them back into local units.
  const Vec2 lo = LocalToCanvas(*this, {r.x, r.y}) * scale;
  // Corners are rounded, not the size, so rectangles sharing an edge still meet. At scale 1.5 an
  // edge at 10.3 is pixel 15.45, rounds to 15 and returns as 10.
  const Vec2 hi = LocalToCanvas(*this, {r.xMax(), r.yMax()}) * scale;
  const Vec2 snappedLo = CanvasToLocal(*this, Vec2{std::round(lo.x), std::round(lo.y)} / scale);
  const Vec2 snappedHi = CanvasToLocal(*this, Vec2{std::round(hi.x), std::round(hi.y)} / scale);
  return {snappedLo.x, snappedLo.y, snappedHi.x - snappedLo.x, snappedHi.y - snappedLo.y};
}

bool RectLayout::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
  const Canvas* canvas = FindCanvas();
  if (!canvas) return false;
  const float scale = canvas->ScaleFactor();
  // Written as a negation so that a NaN scale is refused too.
  if (!(scale > 0.0f)) return false;
  local = CanvasToLocal(*this, screenPoint / scale);
  return true;
}

bool RectLayout::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  if (!ScreenToLocal(screenPoint, local)) return false;
  return rect().Contains(local.x, local.y);
}

}  // namespace snake::engine
