#pragma once
// The scene's sun: light travelling along its object's +Z, an ambient term that turns from the
// ground's colour on surfaces facing down to the sky's on surfaces facing up, and the sun's
// shadows. The renderer uses the first active one; a scene without one gets a soft light from
// above and behind the viewer, without shadows.

#include "common/Color.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"

namespace snake::engine {

class DirectionalLight : public Component {
 public:
  ~DirectionalLight() override;
  ColorF color{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  ColorF ambientColor{0.45f, 0.45f, 0.5f, 1.0f};  // ambient on surfaces facing straight up
  ColorF groundColor{0.45f, 0.45f, 0.5f, 1.0f};   // ... and straight down; sides get the mean

  bool shadows = true;
  float shadowStrength = 1.0f;   // share of the sun's light a shadow takes away, 0 to 1
  float shadowDistance = 40.0f;  // from the camera, world units: nothing farther casts or takes shadows
  int shadowResolution = 2048;   // texels a side of the shadow map at most (small screens get fewer)

 protected:
  // Joins the scene's lights (DrawLists) and keeps it told.
  void Created() override;
  void HierarchyChanged() override;

 private:
  ActiveList::Membership drawn_;
};

}  // namespace snake::engine
