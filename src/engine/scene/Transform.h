#pragma once
// Pose of a scene object: local position, rotation and scale relative to its parent, the world
// pose derived from them, and ordered children. World X right, Y up, Z away from the viewer.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/Quat.h"
#include "common/Vec.h"

namespace snake::engine {

class SceneObject;

// What a change of a transform was, as told to the components that watch for changes.
enum class TransformChange {
  Pose,    // position or rotation: the subtree moved as one
  Scale,   // local scale
  Parent,  // a new parent (the world pose kept as far as scale allows)
};

class Transform {
 public:
  explicit Transform(SceneObject& object) : object_(&object) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *object_; }

  // Hierarchy. SetParent keeps the world position, rotation and scale; nullptr is the scene root.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent);
  // Used by the scene builder: attaches with the local pose as authored.
  void SetParentKeepLocal(Transform* parent);
  int childCount() const { return static_cast<int>(children_.size()); }
  // Raises an AuthoringFault when the child does not exist.
  Transform& GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;
  // The descendant at a path of child names, "HeadAnchor/Head": at each step the first child of
  // that name. An empty path is this transform; nullptr when a name is missing.
  Transform* Find(std::string_view path) const;

  // World pose.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  // Both at once, as SetPosition then SetRotation would set them, with one change told.
  void SetPositionAndRotation(Vec3 world, Quat worldRotation);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  // Product of the local scales up the hierarchy (no shear is modelled).
  Vec3 lossyScale() const;
  // Local axes in world space.
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  // Adds a world-space vector to the world position, whatever the parent.
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

  // Local pose.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 local);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat local);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);

  // Points between this transform's local space and the world.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // The scene's transform epoch at the latest change of this transform or of any ancestor (pose,
  // scale or parent): a world pose computed at epoch E still holds while this is at most E.
  std::uint64_t LatestChangeInHierarchy() const { return changedAt_; }

 private:
  void Changed(TransformChange change);
  void StampSubtree(std::uint64_t epoch, const Transform& origin, TransformChange change);
  SceneObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_ = Quat::Identity();
  Vec3 localScale_{1, 1, 1};
  std::uint64_t changedAt_ = 0;  // the transform epoch at the latest change here or on an ancestor
};

}  // namespace snake::engine
