#pragma once
// A UI image drawn as a rectangle with rounded corners, an optional border, an optional drop
// shadow and a directional fill. The mesh is plain quads (shadow, body, border); the rounding,
// the border band and the shadow's softness are left to the "MaterialRoundedRect" shader, which
// reads its parameters from the vertex channels:
//
//   position.z  shadow layer: the blur; border layer: 1 when the sprite applies to the border
//   uv0         texture coordinates of the fill window (the part of 0..1 the fill leaves)
//   uv1         the full size of the rectangle, not reduced by the fill
//   uv2         (corner radius, border thickness or 0 without a border)
//   uv3         layer tag: (0, 1) shadow, (0, 0) body, (1, 0) border
//   normal      body layer only: a corner tag, LL (1,0,0) UL (0,1,0) UR (0,1,1) LR (0,0,1)
//
// The hit test rejects points in the cut-off corners, so a pointer only hits the rounded shape.

#include <cstdint>

#include "common/Color.h"
#include "common/RectF.h"
#include "common/Vec.h"
#include "engine/ui/Graphic.h"

namespace snake::game {

class RoundedRect : public engine::Image {
 public:
  static constexpr const char* kMaterialName = "MaterialRoundedRect";

  // Which edge the fill amount moves; the opposite edge stays put.
  enum class FillStyle : std::int32_t {
    None,                 // the whole rectangle; the fill amount is ignored
    HorizontalForward,    // anchored at the left edge, grows to the right
    HorizontalBackwards,  // anchored at the right edge, grows to the left
    VerticalForward,      // anchored at the bottom edge, grows upwards
    VerticalBackwards,    // anchored at the top edge, grows downwards
  };

  // Lengths are in the layout units of the graphic's local rectangle. Plain values: a change
  // shows at the next mesh rebuild.
  ColorF fillColor{1.0f, 1.0f, 1.0f, 1.0f};    // body colour, times the tint
  ColorF borderColor{0.0f, 0.0f, 0.0f, 1.0f};  // border colour, times the tint
  ColorF shadowColor{0.0f, 0.0f, 0.0f, 0.5f};  // shadow colour, not tinted
  float borderThickness = 3.0f;
  float roundedValue = 10.0f;  // corner radius, drawn and hit-tested
  float shadowBlur = 10.0f;    // softness; half of it is the shadow's outset unless manualShadowScale
  Vec2 shadowOffset{5.0f, -5.0f};
  float shadowScale = 10.0f;  // outset on each side while manualShadowScale holds
  bool enableShadow = false;
  bool enableBorder = true;
  bool manualShadowScale = false;
  bool applySpriteToBorder = false;
  FillStyle fillStyle = FillStyle::None;  // any other stored value acts as None

  RoundedRect() = default;

  // Back to the defaults above (the three flags written explicitly), keeping fillStyle, and the
  // material assigned again.
  void DefaultValues();
  // The fill bounds (left, bottom, right, top) of r under the fill style and amount.
  Vec4 GetVertexPositions(RectF r) const;
  // The texture window (uMin, vMin, uMax, vMax) of the fill: the texture is cut, not squeezed.
  // The rectangle is not consulted.
  Vec4 GetUVValues(RectF r) const;

  void PopulateMesh(engine::UIMeshBuilder& builder) override;
  bool IsRaycastLocationValid(Vec2 screenPoint, const engine::Camera* eventCamera) override;

 protected:
  // Takes the rounded-rectangle material (none when the asset is missing: the UI then draws with
  // its default material), then the base's creation work.
  void Created() override;

 private:
  void AssignMaterial();
};

}  // namespace snake::game
