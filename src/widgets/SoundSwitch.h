#pragma once
// A button's face for the sound setting: its click (a Button calling "Toggle") mutes or unmutes,
// and its icon and its label (either may be left out) always show what the setting is, however it
// was changed (the key M too).

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::engine {
class Icon;
class TextLabel;
}  // namespace snake::engine

namespace snake::game {

class SoundSwitch : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> label;
  engine::Ref<engine::Icon> icon;
  std::string soundOnText = "Sound on";
  std::string soundOffText = "Sound off";

  void Toggle();
  // Shows the setting now: the pause card changes it while no frame runs.
  void ShowSetting();

 protected:
  void Created() override;
  void FrameUpdate() override;
};

}  // namespace snake::game
