/*
 * Enters the widget component types in the registry passed in, binding member pointers to string
 * names. Fields are bound directly, so a value written through a binding runs no setter of the
 * widget.
 */
#include "widgets/RegisterUiGraphicTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Icon.h"
#include "engine/ui/TextLabel.h"
#include "widgets/RoundedRect.h"
#include "widgets/ShadowFade.h"
#include "widgets/SoundSwitch.h"

namespace snake::game {

// The component types of src/widgets.
void RegisterUiGraphicTypes(engine::ComponentRegistry& registry) {
  // Image is declared as the base type. The fillStyle names stand in the order of the FillStyle
  // values from 0: VerticalForward is value 3 and sits at index 3. A new style needs its name at
  // the matching place.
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
  // Besides its four fields, this type registers Toggle as a method, under a string name of its
  // own.
  registry.Register<game::SoundSwitch>("SoundSwitch")
      .Field("label", &game::SoundSwitch::label)
      .Field("icon", &game::SoundSwitch::icon)
      .Field("soundOnText", &game::SoundSwitch::soundOnText)
      .Field("soundOffText", &game::SoundSwitch::soundOffText)
      .Method("Toggle", &game::SoundSwitch::Toggle);
}

}  // namespace snake::game
