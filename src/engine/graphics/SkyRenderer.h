#pragma once
// Paints the background with a vertical three-colour gradient from its material's "_TopColor"
// (top of the screen), "_MiddleColor" and "_BottomColor" (bottom). The material is shared on
// purpose: whoever recolours the sky asset loaded by the same name sees it here.

#include <memory>

#include "engine/graphics/Material.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"

namespace snake::engine {

class SkyRenderer : public Component {
 public:
  ~SkyRenderer() override;
  static constexpr const char* kTopColor = "_TopColor";
  static constexpr const char* kMiddleColor = "_MiddleColor";
  static constexpr const char* kBottomColor = "_BottomColor";

  std::shared_ptr<Material> material;

 protected:
  // Joins the scene's skies (DrawLists) and keeps it told.
  void Created() override;
  void HierarchyChanged() override;

 private:
  ActiveList::Membership drawn_;
};

}  // namespace snake::engine
