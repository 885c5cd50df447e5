#include "widgets/RoundedRect.h"

#include "engine/graphics/Material.h"
#include "engine/ui/RectLayout.h"

namespace snake::game {
namespace {
constexpr Vec2 kShadowLayer{0.0f, 1.0f};
constexpr Vec2 kBodyLayer{0.0f, 0.0f};
constexpr Vec2 kBorderLayer{1.0f, 0.0f};
constexpr Vec4 kNoTangent{0.0f, 0.0f, 0.0f, 0.0f};

// What the four vertices of one quad share, and what sets them apart.
struct Quad {
  Vec4 bounds;  // left, bottom, right, top
  float z;
  Rgba8 color;
  Vec2 layer;
  Vec3 normals[4] = {};  // lower left, upper left, upper right, lower right
};

// Four corners in the order lower left, upper left, upper right, lower right, then the triangles
// (b, b+1, b+2) and (b+2, b+3, b).
void AddQuad(engine::UIMeshBuilder& builder, std::int32_t base, const Quad& q, const Vec2 (&uv0)[4], Vec2 size,
             Vec2 params) {
  const float left = q.bounds.x, bottom = q.bounds.y, right = q.bounds.z, top = q.bounds.w;
  builder.AddVertex({left, bottom, q.z}, q.color, uv0[0], size, params, q.layer, q.normals[0], kNoTangent);
  builder.AddVertex({left, top, q.z}, q.color, uv0[1], size, params, q.layer, q.normals[1], kNoTangent);
  builder.AddVertex({right, top, q.z}, q.color, uv0[2], size, params, q.layer, q.normals[2], kNoTangent);
  builder.AddVertex({right, bottom, q.z}, q.color, uv0[3], size, params, q.layer, q.normals[3], kNoTangent);
  builder.AddTriangle(base, base + 1, base + 2);
  builder.AddTriangle(base + 2, base + 3, base);
}
}  // namespace

void RoundedRect::AssignMaterial() {
  SetMaterial(engine::LoadMaterial(kMaterialName));
}

void RoundedRect::Created() {
  AssignMaterial();
  Image::Created();
}

void RoundedRect::DefaultValues() {
  fillColor = {1.0f, 1.0f, 1.0f, 1.0f};
  borderColor = {0.0f, 0.0f, 0.0f, 1.0f};
  shadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
  borderThickness = 3.0f;
  roundedValue = 10.0f;
  shadowBlur = 10.0f;
  shadowOffset = {5.0f, -5.0f};
  shadowScale = 10.0f;
  enableShadow = false;
  enableBorder = true;
  manualShadowScale = false;
  applySpriteToBorder = false;
  AssignMaterial();
}

Vec4 RoundedRect::GetVertexPositions(RectF r) const {
  float left = r.x, bottom = r.y, right = r.x + r.width, top = r.y + r.height;
  const float k = 1.0f - fillAmount();
  switch (fillStyle) {
    case FillStyle::HorizontalForward:
      right = right - k * r.width;
      break;
    case FillStyle::HorizontalBackwards:
      left = left + k * r.width;
      break;
    case FillStyle::VerticalForward:
      top = top - k * r.height;
      break;
    case FillStyle::VerticalBackwards:
      bottom = bottom + k * r.height;
      break;
    default:
      break;  // None, and values no name stands for
  }
  return {left, bottom, right, top};
}

Vec4 RoundedRect::GetUVValues(RectF) const {
  Vec4 window{0.0f, 0.0f, 1.0f, 1.0f};
  const float amount = fillAmount();
  switch (fillStyle) {
    case FillStyle::HorizontalForward:
      window.z = amount;
      break;
    case FillStyle::HorizontalBackwards:
      window.x = 1.0f - amount;
      break;
    case FillStyle::VerticalForward:
      window.w = amount;
      break;
    case FillStyle::VerticalBackwards:
      window.y = 1.0f - amount;
      break;
    default:
      break;
  }
  return window;
}

void RoundedRect::PopulateMesh(engine::UIMeshBuilder& builder) {
  const RectF r = PixelAdjustedRect();
  const Vec4 fill = GetVertexPositions(r);
  builder.Clear();
  const Vec2 params{roundedValue, enableBorder ? borderThickness : 0.0f};
  const Vec4 window = GetUVValues(r);
  const Vec2 uv0[4] = {{window.x, window.y}, {window.x, window.w}, {window.z, window.w}, {window.z, window.y}};
  // The shader rounds the full shape even where the fill cuts the quad.
  const Vec2 size{r.width, r.height};
  const ColorF tint = color();

  std::int32_t base = 0;
  if (enableShadow) {
    const float s = manualShadowScale ? shadowScale : shadowBlur * 0.5f;
    const float ox = shadowOffset.x, oy = shadowOffset.y;
    const Vec4 grown{(fill.x - s) + ox, (fill.y - s) + oy, (fill.z + s) + ox, (fill.w + s) + oy};
    AddQuad(builder, base, {.bounds = grown, .z = shadowBlur, .color = shadowColor.ToRgba8(), .layer = kShadowLayer},
            uv0, size, params);
    base += 4;
  }
  // The body's normals tag its corners.
  AddQuad(builder, base,
          {.bounds = fill,
           .z = 0.0f,
           .color = (fillColor * tint).ToRgba8(),
           .layer = kBodyLayer,
           .normals = {{1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}},
          uv0, size, params);
  if (enableBorder) {
    AddQuad(builder, base + 4,
            {.bounds = fill,
             .z = applySpriteToBorder ? 1.0f : 0.0f,
             .color = (borderColor * tint).ToRgba8(),
             .layer = kBorderLayer},
            uv0, size, params);
  }
}

bool RoundedRect::IsRaycastLocationValid(Vec2 screenPoint, const engine::Camera*) {
  const engine::RectLayout& layout = rectLayout();
  // A point that cannot be converted is tested as the pivot itself.
  Vec2 local{0.0f, 0.0f};
  layout.ScreenToLocal(screenPoint, local);
  const Vec2 size = layout.AnchorRelativeSize();
  const Vec2 p = local + Scale(layout.pivot, size);
  const float rad = roundedValue;
  // The corner squares in a fixed order: where they overlap, the first one decides.
  if (p.x < rad && p.y < rad) return Distance(p, {rad, rad}) < rad;
  if (p.x < rad && p.y > size.y - rad) return Distance(p, {rad, size.y - rad}) < rad;
  if (p.x > size.x - rad && p.y > size.y - rad) return Distance(p, {size.x - rad, size.y - rad}) < rad;
  if (p.x > size.x - rad && p.y < rad) return Distance(p, {size.x - rad, rad}) < rad;
  return true;
}

}  // namespace snake::game
