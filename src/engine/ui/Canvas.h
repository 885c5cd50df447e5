#pragma once
// The screen-space canvas: the root of the UI, drawn over the 3D scene. Its units are those of the
// reference resolution, scaled to the screen by a blend of width and height matching, so a layout
// made for 1080x1920 fits any portrait screen.

#include "common/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

class UiSystem;

class Canvas : public Component {
 public:
  ~Canvas() override;

  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height, between blends them
  bool pixelPerfect = false;        // snap graphics' rectangles to whole pixels
  int sortOrder = 0;                // canvases draw in this order, lower first

  // Screen pixels per canvas unit, for the current screen.
  float ScaleFactor() const;
  // The canvas's size in canvas units.
  Vec2 Size() const;

 protected:
  // Joins the scene's UI, which then finds it without walking the scene.
  void Created() override;

 private:
  UiSystem* ui_ = nullptr;
};

}  // namespace engine
