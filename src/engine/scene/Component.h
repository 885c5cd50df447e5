#pragma once
// Base of every behaviour attached to a scene object. The engine calls the six hooks in the
// frame order documented in Scene.h; components only override them.

#include <cstdint>
#include <string>

namespace snake::engine {

class Collider;
class Scene;
class SceneObject;
class Sequence;
class Transform;
enum class TransformChange;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;

  // A disabled component gets no hook calls; its object stays as it is.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Runs the sequence at once up to its first wait; it then resumes between frames and dies
  // with this component.
  void StartSequence(Sequence sequence);

  // Readable name of the concrete type, for messages.
  std::string TypeName() const;

 protected:
  // When the object is first active in the hierarchy.
  virtual void Created() {}
  // Once, before the first frame update or physics step.
  virtual void BeforeFirstFrame() {}
  // Once per rendered frame. (An override never needs to call the base versions of these three:
  // they only note that the type leaves the hook alone.)
  virtual void FrameUpdate() { idleHooks_ |= kIdleFrameUpdate; }
  // Once per fixed physics tick, before the simulation step.
  virtual void PhysicsStep() { idleHooks_ |= kIdlePhysicsStep; }
  // After every frame update of the frame.
  virtual void LateFrameUpdate() { idleHooks_ |= kIdleLateFrameUpdate; }
  // The rigid body of this object began to overlap the trigger collider `other`.
  virtual void TriggerEntry(Collider& other) { (void)other; }
  // The engine's own components react to structural changes here (not a game hook).
  virtual void EnabledChanged() {}

  // For the engine's own components that keep a copy of the scene elsewhere (the physics world):
  // from this call on, the two hooks below tell them of every change as it is made, so they need
  // not look at every object to find what changed.
  void WatchChanges();
  // The parent, activation, layer or components of this object or of an ancestor changed, or this
  // component or another one here or above was enabled or disabled.
  virtual void HierarchyChanged() {}
  // The transform `origin`, this object's own or an ancestor's, changed in the way given.
  virtual void TransformChanged(const Transform& origin, TransformChange change) {
    (void)origin;
    (void)change;
  }

 private:
  friend class Scene;
  friend class SceneObject;
  // The per-frame hooks this component's type leaves as they are: found the first time one runs,
  // and skipped by the scene's passes from then on (most components have one or none).
  static constexpr unsigned kIdleFrameUpdate = 1u;
  static constexpr unsigned kIdlePhysicsStep = 2u;
  static constexpr unsigned kIdleLateFrameUpdate = 4u;
  unsigned idleHooks_ = 0;
  // Per hook, how many of the scene's idle types this component's type has been compared with.
  std::uint16_t idleTypesChecked_[3] = {0, 0, 0};

  SceneObject* object_ = nullptr;
  bool watchesChanges_ = false;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
};

}  // namespace snake::engine
