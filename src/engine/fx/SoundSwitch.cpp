/*
 * Flips the sound setting on Toggle and shows it on a label and an icon. The setting is read again
 * every frame, so changes made elsewhere show too.
 */
#include "engine/fx/SoundSwitch.h"

#include "engine/fx/SoundSetting.h"
#include "engine/ui/Icon.h"
#include "engine/ui/TextLabel.h"

namespace engine {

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
  if (label && label->text() != text) label->SetText(text);
  if (icon) icon->SetShape(muted ? Icon::Shape::SoundOff : Icon::Shape::SoundOn);
}

}  // namespace engine
