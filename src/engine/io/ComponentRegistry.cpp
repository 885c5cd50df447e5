/*
 * Holds the registered component types, looked up by authored name or by C++ type, and runs
 * registered methods by name. The name map owns the entries and the type map only points at them.
 * Add fills in an entry's basics, the builder then appends fields and methods, and
 * CallMethodByName goes from an object's components through the type lookup to the methods.
 */
#include "engine/io/ComponentRegistry.h"

#include <utility>

#include "engine/scene/AuthoringFault.h"
#include "engine/scene/SceneObject.h"

namespace snake::engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  // Later declarations win, so a type may redeclare a field it inherits.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    // The pointer is into the vector, so adding another field may invalidate it.
    if (it->name == fieldName) return &*it;
  }
  return nullptr;
}

const std::function<void(Component&)>* ComponentType::FindMethod(std::string_view methodName) const {
  auto it = methods.find(methodName);
  return it == methods.end() ? nullptr : &it->second;
}

// The first factory registered under a name stays; a repeat is ignored, unlike Add, which
// overwrites.
void ComponentRegistry::RegisterSystem(std::string name, SceneSystemFactory make) {
  for (const auto& kind : systems_) {
    if (kind.name == name) return;
  }
  systems_.push_back({std::move(name), std::move(make)});
}

void ComponentRegistry::Clear() {
  byType_.clear();
  byName_.clear();
  systems_.clear();
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> make) {
  // Registering again (a test setting up twice) starts the type afresh.
  auto it = byName_.find(name);
  // The name is copied as the key because it is moved into the entry below. An existing entry is
  // reused in place, so pointers to it stay valid.
  if (it == byName_.end()) it = byName_.emplace(name, std::make_unique<ComponentType>()).first;
  ComponentType& t = *it->second;
  t.name = std::move(name);
  t.type = type;
  t.make = std::move(make);
  t.fields.clear();
  t.methods.clear();
  byType_[type] = &t;
  return t;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> all;
  for (const auto& [name, type] : byName_) all.push_back(type.get());
  return all;
}

void CallMethodByName(const ComponentRegistry& types, SceneObject& target, const std::string& method,
                      const std::string& caller) {
  if (method.empty()) throw AuthoringFault(caller + " names no method");
  // A snapshot: the method may change the target's components.
  std::vector<std::pair<Component*, const std::function<void(Component&)>*>> calls;
  for (const auto& c : target.components()) {
    const Component& component = *c;
    // typeid on a reference gives the object's actual class, so a subclass that is not registered
    // itself is skipped even when its base is.
    const ComponentType* type = types.Find(std::type_index(typeid(component)));
    if (!type) continue;
    if (const auto* call = type->FindMethod(method)) calls.emplace_back(c.get(), call);
  }
  if (calls.empty()) throw AuthoringFault("no component on '" + target.Path() + "' has a method \"" + method + "\"");
  for (auto& [component, call] : calls) (*call)(*component);
}

}  // namespace snake::engine
