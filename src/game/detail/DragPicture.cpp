#include "game/detail/DragPicture.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "widgets/RoundedRect.h"

namespace snake::game {
namespace {

constexpr float kRingBorder = 5.0f;     // canvas units
constexpr float kLitRingBorder = 9.0f;  // the ring thickens as it lights
constexpr float kRingFillAlpha = 0.12f;
constexpr float kLitRingFillAlpha = 0.26f;
// Canvas units: the knob and the dots keep their size on every screen, while the ring is as wide
// as the dead zone, a share of the screen's width.
constexpr float kKnobUnits = 64.0f;
constexpr float kDotUnits = 34.0f;         // the first dot; each next one is smaller
constexpr float kDotSpacingUnits = 52.0f;  // from the ring's edge, and between dots
constexpr float kIdleDotAlpha = 0.35f;     // a direction not steered yet, shown faintly

void SetAlpha(RoundedRect& graphic, float alpha) {
  ColorF tint = graphic.color();
  if (tint.a != alpha) {
    tint.a = alpha;
    graphic.SetColor(tint);
  }
}

void SetActive(engine::SceneObject& object, bool active) {
  if (object.activeSelf() != active) object.SetActive(active);
}

}  // namespace

float PixelsPerCanvasUnit(const RoundedRect& graphic) {
  const engine::Canvas* canvas = graphic.rectLayout().FindCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  return scale > 0.0f ? scale : 1.0f;
}

void PlaceAt(RoundedRect& graphic, Vec2 screenPoint, float diameterPixels) {
  const float perUnit = PixelsPerCanvasUnit(graphic);
  engine::RectLayout& layout = graphic.rectLayout();
  layout.anchorMin = {0.0f, 0.0f};
  layout.anchorMax = {0.0f, 0.0f};
  layout.pivot = {0.5f, 0.5f};
  layout.anchoredPosition = screenPoint * (1.0f / perUnit);
  const float size = diameterPixels / perUnit;
  layout.sizeDelta = {size, size};
  if (graphic.roundedValue != size * 0.5f) {
    graphic.roundedValue = size * 0.5f;
    graphic.SetVerticesDirty();
  }
}

void DragPicture::Draw(Vec2 press, Vec2 finger, float deadZone, float ringRadius, float alpha) const {
  SetActive(*root, true);
  const bool steers = Steers(press, finger, deadZone);

  RoundedRect& ringGraphic = *ring;
  PlaceAt(ringGraphic, press, 2.0f * ringRadius);
  const float border = steers ? kLitRingBorder : kRingBorder;
  const float fillAlpha = steers ? kLitRingFillAlpha : kRingFillAlpha;
  if (ringGraphic.borderThickness != border || ringGraphic.fillColor.a != fillAlpha) {
    ringGraphic.borderThickness = border;
    ringGraphic.fillColor.a = fillAlpha;
    ringGraphic.SetVerticesDirty();
  }
  SetAlpha(ringGraphic, alpha);

  const float perUnit = PixelsPerCanvasUnit(ringGraphic);
  RoundedRect& knobGraphic = *knob;
  PlaceAt(knobGraphic, finger, kKnobUnits * perUnit);
  SetAlpha(knobGraphic, alpha);

  const Vec2 drag = finger - press;
  const float length = drag.Length();
  // A press that has not moved has no direction yet.
  const bool aimed = length > 0.5f;
  const Vec2 way = aimed ? drag * (1.0f / length) : Vec2{0.0f, 0.0f};
  for (int i = 0; i < dots.Count(); ++i) {
    RoundedRect& dot = *dots[i];
    SetActive(dot.object(), aimed);
    if (!aimed) continue;
    const float along = ringRadius + kDotSpacingUnits * perUnit * static_cast<float>(i + 1);
    const float shrink = 1.0f - 0.15f * static_cast<float>(i);
    PlaceAt(dot, press + way * along, std::max(kDotUnits * perUnit * shrink, 1.0f));
    SetAlpha(dot, alpha * (steers ? 1.0f : kIdleDotAlpha));
  }
}

void DragPicture::Hide() const {
  SetActive(*root, false);
}

}  // namespace snake::game
