/*
 * Keeps a renderer in its scene's draw list from Created() to destruction, and picks the material
 * it draws with.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/graphics/DrawLists.h"

namespace snake::engine {

MeshRenderer::~MeshRenderer() {
  drawn_.Leave(*this);
}

void MeshRenderer::Created() {
  drawn_.Join(DrawLists::ListOf(scene(), &DrawLists::meshRenderers), *this);
  WatchChanges();
}

void MeshRenderer::HierarchyChanged() {
  drawn_.Refresh(*this);
}

// Recording the source makes hasOwnMaterial() true until sharedMaterial is replaced; the next call
// then clones anew, dropping colours set on the old instance.
const std::shared_ptr<Material>& MeshRenderer::material() {
  if (!hasOwnMaterial()) {
    instance_ = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>("lit", "Default (instance)");
    if (!sharedMaterial) instance_->SetColor(ColorF::White());
    instanceSource_ = sharedMaterial;
  }
  return instance_;
}

const Material* MeshRenderer::drawnMaterial() const {
  if (hasOwnMaterial()) return instance_.get();
  return sharedMaterial.get();
}

}  // namespace snake::engine
