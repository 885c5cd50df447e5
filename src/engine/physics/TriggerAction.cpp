/*
 * Firing looks up the named method on each component of the target through the global registry,
 * then calls every match in component order. An empty name or no match at all throws before
 * anything is called.
 */
#include "engine/physics/TriggerAction.h"

#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/io/ComponentRegistry.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void TriggerAction::Fire() {
  // Counted before the checks, so a firing that throws counts as well.
  ++fireCount_;
  // Without a target the action works on its own object.
  SceneObject& to = target ? *target : object();
  if (method.empty()) throw AuthoringFault("a trigger action on '" + object().Path() + "' names no method");
  // A snapshot: the method may change the target's components.
  std::vector<std::pair<Component*, const std::function<void(Component&)>*>> calls;
  for (const auto& c : to.components()) {
    // Dereferencing gives the component's dynamic type, not Component; types the registry does not
    // know are passed over.
    const ComponentType* type = ComponentRegistry::Global().Find(std::type_index(typeid(*c)));
    if (!type) continue;
    if (const auto* call = type->FindMethod(method)) calls.emplace_back(c.get(), call);
  }
  if (calls.empty()) throw AuthoringFault("no component on '" + to.Path() + "' has a method \"" + method + "\"");
  for (auto& [component, call] : calls) (*call)(*component);
}

}  // namespace engine
