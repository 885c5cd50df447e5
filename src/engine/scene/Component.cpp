/*
 * Links a component to its object and, through it, to the scene; transform, scene and
 * StartSequence need object_ set, while SetEnabled and IsActiveAndEnabled also accept null.
 */
#include "engine/scene/Component.h"

#include "common/Assert.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeName.h"

namespace snake::engine {

Component::~Component() {
  // The scene nulls its list entries for this component and destroys its sequences, so no later
  // pass reaches it.
  if (object_) object_->scene().UnregisterComponent(*this);
}

Transform& Component::transform() const {
  return object_->transform();
}

Scene& Component::scene() const {
  return object_->scene();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) {
    // RunBeforeFirstFrame skips its scan until this is noted, so a component enabled late would be
    // missed there.
    object_->scene().NoteMayStart();
    object_->MarkStructureChanged();
  }
  EnabledChanged();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::WatchChanges() {
  SNAKE_ASSERT_OR(object_, "a component watches changes only once it is on an object", return );
  if (watchesChanges_) return;
  watchesChanges_ = true;
  object_->AddChangeWatcher();
}

void Component::StartSequence(Sequence sequence) {
  scene().StartSequence(*this, std::move(sequence));
}

std::string Component::TypeName() const {
  return ReadableTypeName(typeid(*this));
}

}  // namespace snake::engine
