/*
 * Stores only local poses and works out world values by walking up the parents on each call;
 * nothing here caches a world pose. Each setter converts to local space if needed, writes the
 * fields, then calls Changed, which advances the scene's transform epoch and stamps it down the
 * subtree. Reparenting also keeps the child lists, the scene's roots and the activity and
 * structure counters in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

#include "common/Assert.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace snake::engine {
namespace {
// An axis with zero scale cannot be undone, so it gives 0 instead of infinity or NaN.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto div = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::Changed(TransformChange change) {
  Scene& scene = object_->scene();
  scene.NoteTransformChanged();
  StampSubtree(scene.transformEpoch(), *this, change);
}

// The origin is passed down unchanged, so a watcher deep in the subtree learns which transform was
// really changed.
void Transform::StampSubtree(std::uint64_t epoch, const Transform& origin, TransformChange change) {
  // Handed down at once, so asking is one read, and the components that watch hear of it now
  // rather than looking at every object later.
  changedAt_ = epoch;
  if (object_->watchers_ > 0) object_->TellTransformChanged(origin, change);
  for (Transform* child : children_) child->StampSubtree(epoch, origin, change);
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw AuthoringFault("'" + object_->Path() + "' has no child " + std::to_string(index) + " (it has " +
                         std::to_string(childCount()) + ")");
  }
  return *children_[static_cast<std::size_t>(index)];
}

// For "HeadAnchor/Head" the first pass steps to HeadAnchor and cuts the path to "Head"; the second
// finds no slash and ends there. A trailing slash is harmless, as the path is then empty.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->object().name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// Starts at this transform itself, so it is true for its own ancestor test; the reparenting checks
// rely on that to refuse a transform as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::SetParentKeepLocal(Transform* parent) {
  if (parent == parent_) return;
  SNAKE_ASSERT_OR(!parent || !parent->IsChildOf(*this), "a transform cannot become its own ancestor", return );
  Scene& scene = object_->scene();
  // Read while the old parent is still linked; the comparison below needs the state before the
  // move.
  const bool wasActive = object_->activeInHierarchy();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    scene.RootRemoved(*this);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else scene.RootAdded(*this);
  // Moving between two active (or two inactive) parents changes no one's activity, and the snake
  // regroups its members every physics tick.
  const bool activityChanged =
      object_->activeSelf() && (!parent_ || parent_->object().activeInHierarchy()) != wasActive;
  // Comes before the structure and transform notices, so watchers they call see fresh activity.
  if (activityChanged) scene.NoteActivityChanged();
  object_->MarkStructureChanged();
  Changed(TransformChange::Parent);
  // Moved out from under an inactive parent, as switched on: its components are created now.
  if (activityChanged && !wasActive) scene.CreatePendingComponents();
}

void Transform::SetParent(Transform* parent) {
  if (parent == parent_) return;
  SNAKE_ASSERT_OR(!parent || !parent->IsChildOf(*this), "a transform cannot become its own ancestor", return );
  // The world pose is derived from the parent chain, so it has to be taken before the parent
  // changes.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  SetParentKeepLocal(parent);
  // A world scale of 2 under a parent of scale 4 becomes a local 0.5. The field is written without
  // a notice of its own; the SetRotation and SetPosition that follow stamp the subtree. Watchers
  // have by then already heard of the new parent, with the old local pose still in place.
  localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
  SetRotation(worldRotation);
  SetPosition(worldPosition);
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed(TransformChange::Pose);
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  // Normalized so that rounding in the product does not build up over repeated sets.
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
  Changed(TransformChange::Pose);
}

void Transform::SetPositionAndRotation(Vec3 world, Quat worldRotation) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * worldRotation).Normalized() : worldRotation;
  Changed(TransformChange::Pose);
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetLocalPosition(Vec3 local) {
  localPosition_ = local;
  Changed(TransformChange::Pose);
}

void Transform::SetLocalRotation(Quat local) {
  localRotation_ = local;
  Changed(TransformChange::Pose);
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  Changed(TransformChange::Scale);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotation, then offset: with scale 2, no rotation and position x 5, local x 1
  // becomes 7 in the parent's space.
  const Vec3 inParent = localPosition_ + localRotation_ * Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse order, outermost parent first: x 7 less 5, divided by 2, is 1
  // again.
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

}  // namespace snake::engine
