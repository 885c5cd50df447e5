/*
 * Shows the vibration setting on a button and flips it on Toggle. The setting itself lives in the
 * engine, so ShowSetting reads it afresh on creation, on each frame and after a toggle, which also
 * picks up changes made elsewhere.
 */
#include "game/VibrationSwitch.h"

#include "engine/fx/HapticSetting.h"
#include "engine/ui/Icon.h"
#include "engine/ui/TextLabel.h"

namespace snake::game {

void VibrationSwitch::Toggle() {
  engine::ToggleVibration();
  ShowSetting();
}

void VibrationSwitch::Created() {
  ShowSetting();
}

void VibrationSwitch::FrameUpdate() {
  ShowSetting();
}

void VibrationSwitch::ShowSetting() {
  const bool on = engine::VibrationOn();
  const std::string& text = on ? onText : offText;
  if (label && label->text() != text) label->SetText(text);
  if (icon) icon->SetShape(on ? engine::Icon::Shape::VibrationOn : engine::Icon::Shape::VibrationOff);
}

}  // namespace snake::game
