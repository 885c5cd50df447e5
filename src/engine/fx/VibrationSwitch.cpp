/*
 * Flips the vibration setting on Toggle and shows it on an optional label and icon. It keeps no
 * copy of the setting: creation, clicks and frames all read it afresh.
 */
#include "engine/fx/VibrationSwitch.h"

#include "engine/fx/HapticSetting.h"
#include "engine/ui/Icon.h"
#include "engine/ui/TextLabel.h"

namespace engine {

void VibrationSwitch::Toggle() {
  ToggleVibration();
  ShowSetting();
}

void VibrationSwitch::Created() { ShowSetting(); }

void VibrationSwitch::FrameUpdate() { ShowSetting(); }

void VibrationSwitch::ShowSetting() {
  const bool on = VibrationOn();
  const std::string& text = on ? onText : offText;
  if (label && label->text() != text) label->SetText(text);
  if (icon) icon->SetShape(on ? Icon::Shape::VibrationOn : Icon::Shape::VibrationOff);
}

}  // namespace engine
