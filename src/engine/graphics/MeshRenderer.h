#pragma once
// Draws a generated primitive mesh with a material. `sharedMaterial` is the authored asset, shared
// with every renderer that names it; material() is this renderer's own copy, made on first use,
// so colouring one object never changes another.

#include <memory>

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"

namespace snake::engine {

class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override;
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  std::shared_ptr<Material> sharedMaterial;

  // This renderer's own instance: a clone of sharedMaterial (a plain lit white material when there
  // is none), made on first use and again when sharedMaterial is replaced.
  const std::shared_ptr<Material>& material();
  // What draws: the own instance once it exists for the current sharedMaterial, else the shared
  // asset. May be null (then the renderer draws with a plain white lit material).
  const Material* drawnMaterial() const;
  bool hasOwnMaterial() const { return instance_ && instanceSource_ == sharedMaterial; }

 protected:
  // Joins the scene's mesh renderers (DrawLists) and keeps it told.
  void Created() override;
  void HierarchyChanged() override;

 private:
  ActiveList::Membership drawn_;
  std::shared_ptr<Material> instance_;
  std::shared_ptr<Material> instanceSource_;  // held, so a new asset at the same address is never mistaken for it
};

}  // namespace snake::engine
