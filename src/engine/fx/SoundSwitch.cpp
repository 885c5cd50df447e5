/*
 * Compares the label with the stored setting every frame and sets the text only when it differs,
 * so an unchanged setting costs no label update.
 */
#include "engine/fx/SoundSwitch.h"

#include "engine/fx/SoundSetting.h"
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
  const std::string& text = SoundMuted() ? soundOffText : soundOnText;
  if (label->text() != text) label->SetText(text);
}

}  // namespace engine
