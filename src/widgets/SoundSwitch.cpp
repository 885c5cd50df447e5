/*
 * Copies the sound setting onto an optional label and icon when created, on each frame update and
 * straight after a toggle, and keeps no state of its own that could disagree with the setting.
 */
#include "widgets/SoundSwitch.h"

#include "engine/ui/Icon.h"
#include "engine/ui/TextLabel.h"
#include "game/SoundSetting.h"

namespace snake::game {

void SoundSwitch::Toggle() {
  ToggleSoundMuted();
  ShowSetting();
}

void SoundSwitch::Created() {
  ShowSetting();
}

void SoundSwitch::FrameUpdate() {
  ShowSetting();
}

void SoundSwitch::ShowSetting() {
  const bool muted = SoundMuted();
  const std::string& text = muted ? soundOffText : soundOnText;
  // Runs each frame, so the text is set only when it differs.
  if (label && label->text() != text) label->SetText(text);
  if (icon) icon->SetShape(muted ? engine::Icon::Shape::SoundOff : engine::Icon::Shape::SoundOn);
}

}  // namespace snake::game
