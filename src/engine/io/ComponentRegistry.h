#pragma once
// The one place that knows component type names and their authored fields, and the kinds of
// scene system every scene gets. Each component type declares its fields once, by member; the
// scene loader fills them from the file, so a scene file and the code cannot drift apart silently.
// The run's registry is owned by the services (`services.types`); each subsystem fills it with
// its own Register*Types(registry), declared beside the subsystem.
//
//   registry.Register<CameraFollow>("CameraFollow")
//       .Field("target", &CameraFollow::target)
//       .Field("smoothSpeed", &CameraFollow::smoothSpeed);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "common/Assert.h"
#include "engine/io/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneSystem.h"

namespace snake::engine {

struct FieldInfo {
  std::string name;
  std::string group;  // heading the field is shown under ("General"), may be empty
  std::string label;  // kind of value, for messages and listings
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;  // inherited ones first
  // Methods without arguments that authored content may call by name (a button's click).
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const std::function<void(Component&)>* FindMethod(std::string_view methodName) const;
};

template <class T>
class ComponentTypeBuilder;

class SceneObject;

class ComponentRegistry {
 public:
  template <class T>
  ComponentTypeBuilder<T> Register(std::string name);
  // A kind of system for every scene made from now on (once per name).
  void RegisterSystem(std::string name, SceneSystemFactory make);

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<const ComponentType*> All() const;
  const SceneSystemKinds& systems() const { return systems_; }

  // Forgets every type and system (a test starting clean).
  void Clear();

  // Builder side.
  ComponentType& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> make);

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byType_;
  SceneSystemKinds systems_;
};

// Calls the registered method `method` on every component of `target` that has one (a button's
// click, a trigger's action). Raises an AuthoringFault when the name is empty or no component has it.
void CallMethodByName(const ComponentRegistry& types, SceneObject& target, const std::string& method,
                      const std::string& caller);

template <class T>
class ComponentTypeBuilder {
 public:
  ComponentTypeBuilder(ComponentRegistry& registry, ComponentType& type) : registry_(registry), type_(type) {}

  // Fields declared after this are shown under the heading.
  ComponentTypeBuilder& Group(std::string heading) {
    group_ = std::move(heading);
    return *this;
  }

  template <class M>
  ComponentTypeBuilder& Field(std::string name, M T::*member) {
    type_.fields.push_back(
        FieldInfo{std::move(name), group_, FieldCodec<M>::Label(),
                  [member](Component& c, const Json& v, LoadContext& ctx) {
                    FieldCodec<M>::Read(v, static_cast<T&>(c).*member, ctx);
                  },
                  [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); }});
    return *this;
  }

  // A field whose writes go through a setter (a clamp, a rebuild request).
  template <class M, class R>
  ComponentTypeBuilder& Property(std::string name, R (T::*getter)() const, void (T::*setter)(M)) {
    using V = std::decay_t<M>;
    type_.fields.push_back(
        FieldInfo{std::move(name), group_, FieldCodec<V>::Label(),
                  [setter](Component& c, const Json& v, LoadContext& ctx) {
                    V value{};
                    FieldCodec<V>::Read(v, value, ctx);
                    (static_cast<T&>(c).*setter)(value);
                  },
                  [getter](const Component& c) { return FieldCodec<V>::Write((static_cast<const T&>(c).*getter)()); }});
    return *this;
  }

  // An enumeration, authored by name or by its integer value. Values outside the names are
  // accepted as integers (the type decides what they mean).
  template <class E>
  ComponentTypeBuilder& EnumField(std::string name, E T::*member, std::vector<std::string> names) {
    auto read = [member, names](Component& c, const Json& v, LoadContext&) {
      E& out = static_cast<T&>(c).*member;
      if (v.is_string()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (names[i] == v.get<std::string>()) {
            out = static_cast<E>(i);
            return;
          }
        }
        std::string all;
        for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
        throw FieldError("unknown value \"" + v.get<std::string>() + "\" (one of " + all + ")");
      }
      if (!v.is_number_integer()) ThrowExpected("a name or an integer", v);
      out = static_cast<E>(v.get<std::int32_t>());
    };
    auto write = [member, names](const Component& c) -> Json {
      const auto i = static_cast<long long>(static_cast<const T&>(c).*member);
      if (i >= 0 && i < static_cast<long long>(names.size())) return names[static_cast<std::size_t>(i)];
      return i;
    };
    type_.fields.push_back(FieldInfo{std::move(name), group_, "enumeration", read, write});
    return *this;
  }

  // A method content may call by name, such as the target of a button.
  ComponentTypeBuilder& Method(std::string name, void (T::*method)()) {
    type_.methods[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return *this;
  }

  // Takes over every field of an already registered base type.
  template <class Base>
  ComponentTypeBuilder& Inherits() {
    static_assert(std::is_base_of_v<Base, T>);
    const ComponentType* base = registry_.Find(std::type_index(typeid(Base)));
    SNAKE_ASSERT_OR(base, "register the base type before the types that inherit its fields", return *this);
    type_.fields.insert(type_.fields.begin(), base->fields.begin(), base->fields.end());
    type_.methods.insert(base->methods.begin(), base->methods.end());
    return *this;
  }

 private:
  ComponentRegistry& registry_;
  ComponentType& type_;
  std::string group_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  ComponentType& type = Add(std::move(name), std::type_index(typeid(T)),
                            []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
  return ComponentTypeBuilder<T>(*this, type);
}

}  // namespace snake::engine
