/*
 * Remembers the authored shadow alpha of the shadowed rectangles below it once, before the first
 * frame, then late in the frame derives each shadow's alpha from that remembered value and the
 * rectangle's present tint, so the fade never compounds on its own result.
 */
#include "widgets/ShadowFade.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "widgets/RoundedRect.h"

namespace snake::game {
namespace {

// Depth first, from the object itself down; a rectangle whose shadow is off at this moment is not
// collected.
void Collect(engine::Transform& t, std::vector<RoundedRect*>& out) {
  if (auto* graphic = t.object().GetComponent<RoundedRect>(); graphic && graphic->enableShadow) out.push_back(graphic);
  for (engine::Transform* child : t.children()) Collect(*child, out);
}

}  // namespace

// An authored alpha of 0.4 under a tint of 0.5 gives 0.4 * 0.25 = 0.1.
float ShadowFade::FadedShadowAlpha(float authored, float tintAlpha) {
  const float a = std::clamp(tintAlpha, 0.0f, 1.0f);
  return authored * a * a;
}

void ShadowFade::BeforeFirstFrame() {
  std::vector<RoundedRect*> graphics;
  Collect(transform(), graphics);
  for (RoundedRect* graphic : graphics) faded_.push_back({graphic, graphic->shadowColor.a});
}

void ShadowFade::LateFrameUpdate() {
  for (const Faded& f : faded_) {
    const float alpha = FadedShadowAlpha(f.authoredAlpha, f.graphic->color().a);
    // An unchanged alpha leaves the vertices alone, so a rectangle at rest is not marked dirty.
    if (f.graphic->shadowColor.a != alpha) {
      f.graphic->shadowColor.a = alpha;
      f.graphic->SetVerticesDirty();
    }
  }
}

}  // namespace snake::game
