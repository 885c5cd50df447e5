#pragma once
// Access to single instances and to required parts, raising an authoring fault when the scene
// lacks them (the faulting call stops; what it did before stays).

#include <string>

#include "engine/scene/AuthoringFault.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeName.h"

namespace snake::engine {

// The static `ins` of a component type, or an authoring fault when the scene has none.
template <class T>
T& Instance(T* ins) {
  if (!ins) throw AuthoringFault("the scene has no " + ReadableTypeName<T>());
  return *ins;
}

// The component of type T on `object`, or an authoring fault naming the object.
template <class T>
T& Require(const SceneObject& object) {
  T* c = object.GetComponent<T>();
  if (!c) throw AuthoringFault("'" + object.Path() + "' has no " + ReadableTypeName<T>());
  return *c;
}

// A transform's parent, or an authoring fault.
inline Transform& ParentOf(const Transform& t) {
  if (!t.parent()) throw AuthoringFault("'" + t.object().Path() + "' has no parent");
  return *t.parent();
}

// A held pointer (a shared material, say) or an authoring fault.
template <class P>
auto& Deref(const P& pointer, const char* what) {
  if (!pointer) throw AuthoringFault(std::string("missing reference to ") + what);
  return *pointer;
}

}  // namespace snake::engine
