#pragma once
// Fades the drop shadows of the rounded rectangles below it with their own fading: a shadow is
// not tinted, so a fading fill would otherwise show its full shadow through it and turn muddy.
// Each shadow's alpha follows its rectangle's tint alpha squared, which keeps the shadow seen
// through the fill to a few percent at any point of the fade, and gives the authored shadow back
// at full tint.

#include <vector>

#include "engine/scene/Component.h"

namespace snake::game {

class RoundedRect;

class ShadowFade : public engine::Component {
 public:
  // The shadow alpha of an authored shadow under a tint of this alpha.
  static float FadedShadowAlpha(float authored, float tintAlpha);

 protected:
  void BeforeFirstFrame() override;
  // After the frame updates, where the animations set the tints.
  void LateFrameUpdate() override;

 private:
  struct Faded {
    RoundedRect* graphic;
    float authoredAlpha;
  };
  std::vector<Faded> faded_;
};

}  // namespace snake::game
