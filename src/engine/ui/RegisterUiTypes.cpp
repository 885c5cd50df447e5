#include "engine/io/ComponentRegistry.h"
#include "engine/render/BitmapCodec.h"
#include "engine/render/MaterialCodec.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"

namespace engine {

// The component types and scene systems of engine/ui.
void RegisterUiTypes() {
  auto& registry = ComponentRegistry::Global();
  registry.Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("pixelPerfect", &Canvas::pixelPerfect)
      .Field("sortOrder", &Canvas::sortOrder);
  registry.Register<RectLayout>("RectLayout")
      .Field("anchorMin", &RectLayout::anchorMin)
      .Field("anchorMax", &RectLayout::anchorMax)
      .Field("pivot", &RectLayout::pivot)
      .Field("anchoredPosition", &RectLayout::anchoredPosition)
      .Field("sizeDelta", &RectLayout::sizeDelta);
  registry.Register<Graphic>("Graphic")
      .Property("color", &Graphic::color, &Graphic::SetColor)
      .Property("material", &Graphic::material, &Graphic::SetMaterial)
      .Property("sprite", &Graphic::sprite, &Graphic::SetSprite)
      .Field("raycastTarget", &Graphic::raycastTarget);
  registry.Register<Image>("Image")
      .Inherits<Graphic>()
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Field("filled", &Image::filled);
}

}  // namespace engine
