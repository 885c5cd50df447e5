/*
 * Ties a canvas to its scene's UI system and converts between screen pixels and canvas units. Size
 * and SafeRect both divide by ScaleFactor, which reads the current screen on each call, so a
 * resize needs no notice here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/UiSystem.h"

namespace snake::engine {

Canvas::~Canvas() {
  listed_.Leave(*this);
  if (ui_) ui_->RemoveCanvas(*this);
}

void Canvas::Created() {
  ui_ = scene().FindSystem<UiSystem>();
  if (ui_) ui_->AddCanvas(*this);
  listed_.Join(ui_ ? &ui_->activeCanvases : nullptr, *this);
  WatchChanges();
}

void Canvas::HierarchyChanged() {
  listed_.Refresh(*this);
}

float Canvas::ScaleFactor() const {
  const float w = static_cast<float>(services.screen.width);
  const float h = static_cast<float>(services.screen.height);
  // Written as a negated test so that NaN is caught too; falling back to 1 keeps the logarithms
  // and the callers' divisions finite.
  if (!(w > 0.0f && h > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) return 1.0f;
  if (fitReference) return std::min(w / referenceResolution.x, h / referenceResolution.y);
  // Blend in log space, so halfway between 2x and 0.5x is 1x.
  const float byWidth = std::log2(w / referenceResolution.x);
  const float byHeight = std::log2(h / referenceResolution.y);
  // On a 2160x1920 screen with a 1080x1920 reference the logs are 1 and 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
  const float scale = ScaleFactor();
  return {static_cast<float>(services.screen.width) / scale, static_cast<float>(services.screen.height) / scale};
}

RectF Canvas::SafeRect() const {
  const float scale = ScaleFactor();
  const Vec2 size = Size();
  const Insets& in = services.screen.insets;
  // Negative insets count as zero. At scale 2, a left inset of 100 pixels is 50 units.
  auto units = [&](int pixels) { return static_cast<float>(std::max(pixels, 0)) / scale; };
  const float left = std::min(units(in.left), size.x);
  const float bottom = std::min(units(in.bottom), size.y);
  const float width = std::max(size.x - left - units(in.right), 0.0f);
  const float height = std::max(size.y - bottom - units(in.top), 0.0f);
  return {left, bottom, width, height};
}

}  // namespace snake::engine
