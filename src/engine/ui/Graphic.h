#pragma once
// A visible UI element: tint colour, material (none means the default UI material), sprite and
// whether it takes pointer hits. Subclasses override two hooks: filling the mesh builder, and
// filtering a hit for a screen point. The UI system rebuilds the mesh when a rebuild was asked for.

#include <memory>

#include "common/Color.h"
#include "common/RectF.h"
#include "common/Vec.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIMeshBuilder.h"

namespace snake::engine {

class Camera;
class Material;
class RectLayout;
struct Bitmap;

class Graphic : public Component {
 public:
  Graphic() = default;
  ~Graphic() override;

  ColorF color() const { return color_; }
  void SetColor(ColorF tint);
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material);
  const std::shared_ptr<Bitmap>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Bitmap> sprite);
  // The texture handed to the material with the mesh: the sprite, or a glyph atlas for text.
  virtual const std::shared_ptr<Bitmap>& mainTexture() const { return sprite_; }
  bool raycastTarget = true;

  // Asks for the mesh to be built again before it is next drawn or read.
  void SetVerticesDirty() { verticesDirty_ = true; }
  // A rebuild was asked for, or the layout rectangle is no longer the one the mesh was built for
  // (layouts move without telling their graphics: a resized screen, a parent's new size). Asked
  // when the mesh is wanted, so a frame that draws nothing costs nothing here.
  bool verticesDirty() const;
  // The current mesh, rebuilt through PopulateMesh when it is dirty.
  const UIMeshBuilder& Mesh();

  // The layout rectangle of this object (a UI object has one).
  RectLayout& rectLayout() const;
  // The layout's pixel-snapped local rectangle.
  RectF PixelAdjustedRect() const;

  // Hook: fill the builder (default: one quad over the rectangle in the tint colour).
  virtual void PopulateMesh(UIMeshBuilder& builder);
  // Hook: does this screen point, already inside the rectangle, count as a hit?
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera);

 protected:
  // The base's creation work: a first build is due, and the graphic joins the scene's UI, which
  // it keeps told.
  void Created() override;
  void HierarchyChanged() override;

 private:
  ColorF color_{1.0f, 1.0f, 1.0f, 1.0f};
  std::shared_ptr<Material> material_;
  std::shared_ptr<Bitmap> sprite_;
  UIMeshBuilder mesh_;
  ActiveList::Membership listed_;
  RectF builtRect_;  // the layout rectangle at the last rebuild
  bool verticesDirty_ = true;
};

// An image: a graphic with a fill amount in [0, 1] (a progress bar). The default mesh cuts the
// quad from the left when `filled` is set.
class Image : public Graphic {
 public:
  Image() = default;

  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; a change asks for a rebuild.
  void SetFillAmount(float amount);
  bool filled = false;

  void PopulateMesh(UIMeshBuilder& builder) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace snake::engine
