#pragma once
// A clickable UI element. The UI system presses it when the pointer goes down on a graphic of its
// object or of an object below it, and clicks it when the pointer comes up again over the same
// button. A click first plays `clickFX` (the "Play" method of its components: the tap sound), then
// calls `method` by name on every component of `target` that registered a method of that name with
// the scene-file registry. While pressed, the object's graphic is tinted.

#include <string>

#include "common/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::engine {

class UiSystem;

class Button : public Component {
 public:
  Button() = default;
  ~Button() override;

  Ref<SceneObject> clickFX;  // optional; played before the method, so a scene reload cannot cut it off
  Ref<SceneObject> target;
  std::string method;
  bool interactable = true;
  ColorF pressedTint{0.8f, 0.8f, 0.8f, 1.0f};  // multiplies the graphic's tint while pressed

  // Calls the method now. Raises an AuthoringFault when there is no target or no component of
  // the target has the method.
  void Click();
  int clickCount() const { return clickCount_; }
  bool pressed() const { return system_ != nullptr; }

  // Interactable, enabled and its object active: it takes presses.
  bool Accepts() const { return interactable && IsActiveAndEnabled(); }

 private:
  friend class UiSystem;
  void Press(UiSystem& system);
  void Release();

  UiSystem* system_ = nullptr;  // the system holding it pressed
  ColorF colorBeforePress_;
  int clickCount_ = 0;
};

}  // namespace snake::engine
