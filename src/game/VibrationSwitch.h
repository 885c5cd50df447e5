#pragma once
// A button's face for the vibration setting, as the sound switch is for sound: its click (a
// Button calling "Toggle") turns vibration off or on, and its icon and its label (either may be
// left out) show the setting.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::engine {
class Icon;
class TextLabel;
}  // namespace snake::engine

namespace snake::game {

class VibrationSwitch : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> label;
  engine::Ref<engine::Icon> icon;
  std::string onText = "Vibration on";
  std::string offText = "Vibration off";

  void Toggle();
  // Shows the setting now: the pause card changes it while no frame runs.
  void ShowSetting();

 protected:
  void Created() override;
  void FrameUpdate() override;
};

}  // namespace snake::game
