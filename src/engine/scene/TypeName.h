#pragma once

#include <string>
#include <typeinfo>

namespace snake::engine {
// Readable class name without namespaces, for messages ("GameManager", "RigidBody").
std::string ReadableTypeName(const std::type_info& type);
template <class T>
std::string ReadableTypeName() {
  return ReadableTypeName(typeid(T));
}
}  // namespace snake::engine
