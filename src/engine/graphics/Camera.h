#pragma once
// A perspective camera. It looks along its object's +Z with screen right = world +X and up = +Y
// when unturned. The renderer draws with the first active camera tagged "MainCamera", else the
// first active camera in hierarchy order.

#include "common/Color.h"
#include "common/Vec.h"
#include "common/Mat4.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;      // world units
  float farClip = 1000.0f;    // world units
  ColorF clearColor{0.19f, 0.3f, 0.47f, 1.0f};  // behind everything when there is no sky
  // Haze: surfaces fade into the sky behind them (the clear colour without a sky) with their
  // distance from the camera, from nothing at hazeStart to hazeAmount (0 to 1) at hazeEnd and
  // beyond, so far things recede. World units.
  float hazeStart = 0.0f;
  float hazeEnd = 0.0f;
  float hazeAmount = 0.0f;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // World point to screen pixels (origin bottom-left) on a screen of that size; z is the
  // distance along the view direction.
  Vec3 WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;
};

}  // namespace engine
