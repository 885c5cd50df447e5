#pragma once
// A perspective camera. It looks along its object's +Z with screen right = world +X and up = +Y
// when unturned. The renderer draws with the first active camera tagged "MainCamera", else the
// first active camera in hierarchy order.

#include "common/Color.h"
#include "common/Mat4.h"
#include "common/Vec.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"

namespace snake::engine {

class Camera : public Component {
 public:
  ~Camera() override;
  float fieldOfView = 60.0f;  // vertical, degrees (on screens narrower than keepWidthBelowAspect, wider)
  // A screen narrower than this aspect (width / height) widens the vertical field of view so it
  // still sees as far sideways as this aspect does: a 9:21 phone keeps a 9:16 phone's width and
  // gains sky above and below instead of losing the sides of the level. 0 keeps the vertical field
  // on every screen.
  float keepWidthBelowAspect = 0.0f;
  float nearClip = 0.3f;                        // world units
  float farClip = 1000.0f;                      // world units
  ColorF clearColor{0.19f, 0.3f, 0.47f, 1.0f};  // behind everything when there is no sky
  // Haze: surfaces fade into the sky behind them (the clear colour without a sky) with their
  // distance from the camera, from nothing at hazeStart to hazeAmount (0 to 1) at hazeEnd and
  // beyond, so far things recede. World units.
  float hazeStart = 0.0f;
  float hazeEnd = 0.0f;
  float hazeAmount = 0.0f;

  Mat4 ViewMatrix() const;
  // The vertical field of view, degrees, the camera draws with on a screen of this aspect.
  float VerticalFieldOfView(float aspect) const;
  Mat4 ProjectionMatrix(float aspect) const;
  // World point to screen pixels (origin bottom-left) on a screen of that size; z is the
  // distance along the view direction.
  Vec3 WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;

 protected:
  // Joins the scene's cameras (DrawLists) and keeps it told.
  void Created() override;
  void HierarchyChanged() override;

 private:
  ActiveList::Membership drawn_;
};

}  // namespace snake::engine
