#include "widgets/RegisterUiGraphicTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "widgets/RoundedRect.h"
#include "widgets/ShadowFade.h"

namespace game {

// The component types of src/widgets.
void RegisterUiGraphicTypes(engine::ComponentRegistry& registry) {
  registry.Register<RoundedRect>("RoundedRect")
      .Inherits<engine::Image>()
      .Field("fillColor", &RoundedRect::fillColor)
      .Field("borderColor", &RoundedRect::borderColor)
      .Field("shadowColor", &RoundedRect::shadowColor)
      .Field("borderThickness", &RoundedRect::borderThickness)
      .Field("roundedValue", &RoundedRect::roundedValue)
      .Field("shadowBlur", &RoundedRect::shadowBlur)
      .Field("shadowOffset", &RoundedRect::shadowOffset)
      .Field("shadowScale", &RoundedRect::shadowScale)
      .Field("enableShadow", &RoundedRect::enableShadow)
      .Field("enableBorder", &RoundedRect::enableBorder)
      .Field("manualShadowScale", &RoundedRect::manualShadowScale)
      .Field("applySpriteToBorder", &RoundedRect::applySpriteToBorder)
      .EnumField("fillStyle", &RoundedRect::fillStyle,
                 {"None", "HorizontalForward", "HorizontalBackwards", "VerticalForward", "VerticalBackwards"});
  registry.Register<ShadowFade>("ShadowFade");
}

}  // namespace game
