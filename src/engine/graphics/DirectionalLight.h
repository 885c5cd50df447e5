#pragma once
// The scene's sun: light travelling along its object's +Z, plus a flat ambient term. The renderer
// uses the first active one; a scene without one gets a soft light from above and behind the
// viewer.

#include "common/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class DirectionalLight : public Component {
 public:
  ColorF color{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  ColorF ambientColor{0.45f, 0.45f, 0.5f, 1.0f};  // added to every lit surface
};

}  // namespace engine
