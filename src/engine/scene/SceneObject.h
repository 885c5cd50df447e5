#pragma once
// An entity of the scene: name, tag, layer (0..31), active flag, transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace snake::engine {

class Scene;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return active_; }
  // It and every ancestor active.
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  // "Snake/HeadAnchor/Head": names from the scene root.
  std::string Path() const;

  // Notes a change of activation, layer, parent or components here (the scene's structure epoch
  // moves on and this object remembers it).
  void MarkStructureChanged();
  // The scene's structure epoch at the latest such change here or on any ancestor: what was
  // worked out from them at epoch E still holds while this is at most E.
  std::uint64_t LatestStructureChangeInHierarchy() const { return structureChangedAt_; }

  // A component here watches changes (Component::WatchChanges): from now on this object and its
  // descendants tell it of every change as it happens.
  void AddChangeWatcher() { ++watchers_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    Attach(std::move(owned));
    return component;
  }
  // Adds an already made component (the scene loader makes them by type name).
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  // First component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      // Exactly T is the usual case and needs no walk of the class hierarchy. (type_info's own
      // comparison holds across shared libraries, where two copies of one type's name may exist.)
      const Component& component = *c;
      if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  Component& Attach(std::unique_ptr<Component> component);
  void StampStructureChange(std::uint64_t epoch);
  void TellTransformChanged(const Transform& origin, TransformChange change);
  void TellStructureChanged();
  Scene* scene_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool active_ = true;
  std::uint64_t structureChangedAt_ = 0;  // the structure epoch at the latest change here or above
  // activeInHierarchy as of a structure epoch: activation and parents change only with the epoch,
  // and every pass of a frame asks for it of every component's object.
  mutable std::uint64_t activeKnownAt_ = ~std::uint64_t{0};
  mutable bool activeInHierarchy_ = false;
  int watchers_ = 0;  // components here that watch changes
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace snake::engine
