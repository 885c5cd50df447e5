/*
 * Keeps an object's name, layer, active flag and components, and moves the scene's counters on
 * when they change, so that cached answers can be checked by comparing numbers. A structure change
 * first advances the scene's epoch, then stamps it on the object and its whole subtree, telling
 * watching components on the way.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "common/Assert.h"
#include "engine/scene/Scene.h"

namespace snake::engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Components may still ask for their object while they go, so they go first, newest first.
  while (!components_.empty()) components_.pop_back();
}

void SceneObject::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  scene_->NoteRenamed();
}

void SceneObject::SetLayer(int layer) {
  // A scene file's layer is checked as it is read.
  SNAKE_ASSERT_OR(layer >= 0 && layer < kLayerCount, "a layer is one of the 32", layer = 0);
  if (layer_ == layer) return;
  layer_ = layer;
  MarkStructureChanged();
}

bool SceneObject::activeInHierarchy() const {
  const std::uint64_t epoch = scene_->activityEpoch();
  // Activity has its own counter, so a layer change leaves this cache good. The recursion fills
  // the ancestors' caches too, and stops at an object that is itself switched off.
  if (activeKnownAt_ != epoch) {
    const Transform* parent = transform_.parent();
    activeInHierarchy_ = active_ && (!parent || parent->object().activeInHierarchy());
    activeKnownAt_ = epoch;
  }
  return activeInHierarchy_;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Must come before MarkStructureChanged: watchers told there may ask activeInHierarchy, and
  // would get the old cached answer.
  scene_->NoteActivityChanged();
  MarkStructureChanged();
  if (active) scene_->CreatePendingComponents();
}

void SceneObject::MarkStructureChanged() {
  scene_->NoteStructureChanged();
  StampStructureChange(scene_->structureEpoch());
}

void SceneObject::StampStructureChange(std::uint64_t epoch) {
  // Handed down at once, like transform changes, so asking is one read.
  structureChangedAt_ = epoch;
  if (watchers_ > 0) TellStructureChanged();
  for (Transform* child : transform_.children()) child->object().StampStructureChange(epoch);
}

void SceneObject::TellTransformChanged(const Transform& origin, TransformChange change) {
  for (const auto& c : components_) {
    if (c->watchesChanges_) c->TransformChanged(origin, change);
  }
}

void SceneObject::TellStructureChanged() {
  for (const auto& c : components_) {
    if (c->watchesChanges_) c->HierarchyChanged();
  }
}

std::string SceneObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->object().name_ + "/" + path;
  return path;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before registering, so the scene can already reach the component's object.
  c.object_ = this;
  components_.push_back(std::move(component));
  scene_->RegisterComponent(c);  // moves the structure epoch on
  // Stamps only, since MarkStructureChanged would advance the epoch a second time.
  StampStructureChange(scene_->structureEpoch());
  return c;
}

}  // namespace snake::engine
