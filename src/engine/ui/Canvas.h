#pragma once
// The screen-space canvas: the root of the UI, drawn over the 3D scene. Its units are those of the
// reference resolution, scaled to the screen either by a blend of width and height matching, or so
// that the whole reference area fits on the screen and the spare room goes to the longer side: a
// layout made for 1080x1920 then fits a tall phone, a tablet, a landscape window or a tiny one,
// with anchors deciding where the spare room goes.

#include "common/RectF.h"
#include "common/Vec.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"

namespace snake::engine {

class UiSystem;

class Canvas : public Component {
 public:
  ~Canvas() override;

  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height, between blends them
  bool fitReference = false;        // the reference area always fits (overrides matchWidthOrHeight)
  bool pixelPerfect = false;        // snap graphics' rectangles to whole pixels
  int sortOrder = 0;                // canvases draw in this order, lower first

  // Screen pixels per canvas unit, for the current screen.
  float ScaleFactor() const;
  // The canvas's size in canvas units.
  Vec2 Size() const;
  // The part of the canvas inside the screen's insets, in canvas units (lower-left at its x, y).
  // Insets larger than the screen leave an empty rectangle, never a negative one.
  RectF SafeRect() const;

 protected:
  // Joins the scene's UI, which then finds it without walking the scene, and keeps it told.
  void Created() override;
  void HierarchyChanged() override;

 private:
  UiSystem* ui_ = nullptr;
  ActiveList::Membership listed_;
};

}  // namespace snake::engine
