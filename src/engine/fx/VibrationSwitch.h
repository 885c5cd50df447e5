#pragma once
// A button's face for the vibration setting, as the sound switch is for sound: its click (a
// Button calling "Toggle") turns vibration off or on, and its icon and its label show the setting.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Icon;
class TextLabel;

class VibrationSwitch : public Component {
 public:
  Ref<TextLabel> label;
  Ref<Icon> icon;
  std::string onText = "Vibration on";
  std::string offText = "Vibration off";

  void Toggle();

 protected:
  void Created() override;
  void FrameUpdate() override;

 private:
  void ShowSetting();
};

}  // namespace engine
