#pragma once
// Caches and shared state of the floors above the services (materials, font atlases, ...), owned
// here so that a Reset clears them with everything else: a test, or a second run in the same
// process, starts clean. Each kind is made on first use and keyed by its type.
//
//   auto& library = services.caches.Get<MaterialLibrary>();

#include <map>
#include <memory>
#include <typeindex>

namespace snake::engine {

class ServiceCaches {
 public:
  template <class T>
  T& Get() {
    std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  void Clear() { slots_.clear(); }

 private:
  std::map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace snake::engine
