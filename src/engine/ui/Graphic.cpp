/*
 * Keeps a UI element's mesh and rebuilds it only on demand. The setters just raise a dirty flag;
 * Mesh() checks that flag and the current layout rectangle, and runs the virtual PopulateMesh when
 * either calls for it. Creation also ties the graphic to the scene's UiSystem list, and that
 * membership is refreshed when the hierarchy changes and given up on destruction.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace snake::engine {

void Graphic::SetColor(ColorF tint) {
  color_ = tint;
  SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  SetVerticesDirty();
}

void Graphic::SetSprite(std::shared_ptr<Bitmap> sprite) {
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}

bool Graphic::verticesDirty() const {
  if (verticesDirty_) return true;
  const RectLayout* layout = object().GetComponent<RectLayout>();
  return layout && !(layout->PixelAdjustedRect() == builtRect_);
}

const UIMeshBuilder& Graphic::Mesh() {
  if (verticesDirty()) {
    // Cleared before the fill, so a SetVerticesDirty made inside PopulateMesh survives and leads
    // to another build.
    verticesDirty_ = false;
    if (const RectLayout* layout = object().GetComponent<RectLayout>()) builtRect_ = layout->PixelAdjustedRect();
    PopulateMesh(mesh_);
  }
  return mesh_;
}

RectLayout& Graphic::rectLayout() const {
  RectLayout* layout = object().GetComponent<RectLayout>();
  if (!layout) throw AuthoringFault("'" + object().Path() + "' is a UI graphic without a RectLayout");
  return *layout;
}

RectF Graphic::PixelAdjustedRect() const {
  return rectLayout().PixelAdjustedRect();
}

void Graphic::PopulateMesh(UIMeshBuilder& builder) {
  builder.Clear();
  const RectF r = PixelAdjustedRect();
  const Rgba8 c = color_.ToRgba8();
  const Vec2 z{};
  builder.AddVertex({r.x, r.y, 0}, c, {0, 0}, z, z, z, {}, {});
  builder.AddVertex({r.x, r.yMax(), 0}, c, {0, 1}, z, z, z, {}, {});
  builder.AddVertex({r.xMax(), r.yMax(), 0}, c, {1, 1}, z, z, z, {}, {});
  builder.AddVertex({r.xMax(), r.y, 0}, c, {1, 0}, z, z, z, {}, {});
  // The corners run lower left, upper left, upper right, lower right, so both triangles share the
  // 0-2 diagonal and wind the same way.
  builder.AddTriangle(0, 1, 2);
  builder.AddTriangle(2, 3, 0);
}

bool Graphic::IsRaycastLocationValid(Vec2, const Camera*) {
  return true;
}

Graphic::~Graphic() {
  listed_.Leave(*this);
}

void Graphic::Created() {
  SetVerticesDirty();
  UiSystem* ui = scene().FindSystem<UiSystem>();
  // A scene without a UiSystem gives a null list here.
  listed_.Join(ui ? &ui->graphics : nullptr, *this);
  WatchChanges();
}

void Graphic::HierarchyChanged() {
  listed_.Refresh(*this);
}

void Image::SetFillAmount(float amount) {
  // NaN fails both comparisons and comes out of this clamp unchanged, which is why the value is
  // then compared with itself.
  const float clamped = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
  // NaN counts as empty: a progress bar must never draw garbage.
  const float value = clamped == clamped ? clamped : 0.0f;
  if (value == fillAmount_) return;
  fillAmount_ = value;
  SetVerticesDirty();
}

void Image::PopulateMesh(UIMeshBuilder& builder) {
  builder.Clear();
  const RectF r = PixelAdjustedRect();
  // The fraction cuts the position and the texture coordinate alike: a 200 wide image at 0.25 ends
  // 50 units from its left edge with u at 0.25, so the sprite is cropped, not squeezed.
  const float k = filled ? fillAmount_ : 1.0f;
  const float right = r.x + r.width * k;
  const Rgba8 c = color().ToRgba8();
  const Vec2 z{};
  builder.AddVertex({r.x, r.y, 0}, c, {0, 0}, z, z, z, {}, {});
  builder.AddVertex({r.x, r.yMax(), 0}, c, {0, 1}, z, z, z, {}, {});
  builder.AddVertex({right, r.yMax(), 0}, c, {k, 1}, z, z, z, {}, {});
  builder.AddVertex({right, r.y, 0}, c, {k, 0}, z, z, z, {}, {});
  builder.AddTriangle(0, 1, 2);
  builder.AddTriangle(2, 3, 0);
}

}  // namespace snake::engine
