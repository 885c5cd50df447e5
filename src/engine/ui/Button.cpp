/*
 * Carries out a button's press, release and click; `system_` is set only between Press and
 * Release, so it doubles as the pressed flag.
 */
#include "engine/ui/Button.h"

#include <typeindex>
#include <vector>

#include "engine/io/ComponentRegistry.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace snake::engine {

Button::~Button() {
  if (system_) system_->ButtonGone(*this);
}

void Button::Click() {
  // Counted before the calls, so a click whose method lookup raises a fault still counts.
  ++clickCount_;
  const std::string caller = "a button on '" + object().Path() + "'";
  if (clickFX) CallMethodByName(services.types, *clickFX, "Play", caller);
  CallMethodByName(services.types, target.get(), method, caller);
}

void Button::Press(UiSystem& system) {
  system_ = &system;
  if (Graphic* graphic = object().GetComponent<Graphic>()) {
    // Saved because the tint cannot always be divided out again: a zero channel would lose the
    // colour.
    colorBeforePress_ = graphic->color();
    graphic->SetColor(colorBeforePress_ * pressedTint);
  }
}

void Button::Release() {
  system_ = nullptr;
  if (Graphic* graphic = object().GetComponent<Graphic>()) graphic->SetColor(colorBeforePress_);
}

}  // namespace snake::engine
