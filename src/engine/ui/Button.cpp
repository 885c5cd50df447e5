#include "engine/ui/Button.h"

#include <typeindex>
#include <vector>

#include "engine/io/ComponentRegistry.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Button::~Button() {
  if (system_) system_->ButtonGone(*this);
}

void Button::Click() {
  ++clickCount_;
  SceneObject& to = target.get();
  if (method.empty()) throw AuthoringFault("a button on '" + object().Path() + "' names no method");
  // A snapshot: the method may add components to the target.
  std::vector<std::pair<Component*, const std::function<void(Component&)>*>> calls;
  for (const auto& c : to.components()) {
    const ComponentType* type = ComponentRegistry::Global().Find(std::type_index(typeid(*c)));
    if (!type) continue;
    if (const auto* call = type->FindMethod(method)) calls.emplace_back(c.get(), call);
  }
  if (calls.empty()) throw AuthoringFault("no component on '" + to.Path() + "' has a method \"" + method + "\"");
  for (auto& [component, call] : calls) (*call)(*component);
}

void Button::Press(UiSystem& system) {
  system_ = &system;
  if (Graphic* graphic = object().GetComponent<Graphic>()) {
    colorBeforePress_ = graphic->color();
    graphic->SetColor(colorBeforePress_ * pressedTint);
  }
}

void Button::Release() {
  system_ = nullptr;
  if (Graphic* graphic = object().GetComponent<Graphic>()) graphic->SetColor(colorBeforePress_);
}

}  // namespace engine
