#pragma once
// A scene: the objects, their components, the systems that live with them, and the lifecycle
// dispatch. The frame loop calls the Run* steps in this order each frame:
//
//   1. read the pointer (frame loop)
//   2. RunBeforeFirstFrame          components that have not had theirs
//   3. RunPhysicsTick, per tick     physics-step calls, simulation, trigger entries
//   4. RunFrameUpdate, ResumeSequences
//   5. RunLateFrameUpdate, RunAfterLateFrameUpdate (UI pointer events)
//   6. render; then a scene load asked for during the frame (frame loop)
//
// Every hook call is guarded: an AuthoringFault stops that call, is reported once, and the
// frame goes on. Structural changes during a pass are safe: passes walk a snapshot.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "common/Assert.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSettings.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/TypeName.h"
#include "engine/time/Sequence.h"
#include "engine/time/Time.h"

namespace snake::engine {

class Scene {
 public:
  // `time` is the game clock its sequences wait on, `faults` where its hooks' faults are
  // reported; both outlive the scene. Every kind of system in `systems` gets one instance.
  Scene(SceneSettings settings, std::string name, const Time& time, AuthoringFaultReports& faults,
        const SceneSystemKinds& systems = {});
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  const SceneSettings& settings() const { return settings_; }
  const Time& time() const { return time_; }
  // Where a fault found in the scene is reported (once per distinct text).
  AuthoringFaultReports& faults() const { return faults_; }

  // Objects. A new object sits at the root, or under parent with an identity local pose.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<Transform*>& roots() const { return roots_; }
  // By path of names from the root: "Snake/HeadAnchor/Head". nullptr when not found.
  SceneObject* Find(std::string_view path) const;
  int objectCount() const { return static_cast<int>(objects_.size()); }

  // Systems by type; every scene has one of each registered kind.
  template <class T>
  T* FindSystem() const {
    for (const auto& s : systems_) {
      if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  T& System() const {
    T* s = FindSystem<T>();
    SNAKE_ASSERT(s, "the scene was made without this kind of system");
    return *s;
  }

  // Frame steps (see the top of this file).
  void RunBeforeFirstFrame();
  void RunPhysicsTick(float fixedDeltaTime);
  void RunFrameUpdate();
  void ResumeSequences();
  void RunLateFrameUpdate();
  void RunAfterLateFrameUpdate();

  // Gives `other` to TriggerEntry of every active, enabled component of bodyObject.
  void DeliverTriggerEntry(SceneObject& bodyObject, Collider& other);
  // Runs a sequence to its first wait and keeps it, owned by `owner`.
  void StartSequence(Component& owner, Sequence sequence);
  int liveSequenceCount() const;

  // Change counters that let systems bring their state up to date lazily.
  std::uint64_t transformEpoch() const { return transformEpoch_; }
  std::uint64_t structureEpoch() const { return structureEpoch_; }
  void NoteTransformChanged() { ++transformEpoch_; }
  void NoteStructureChanged() { ++structureEpoch_; }
  // Counts changes that may turn some object's activeInHierarchy (a subset of structure changes).
  std::uint64_t activityEpoch() const { return activityEpoch_; }
  void NoteActivityChanged() {
    ++activityEpoch_;
    NoteMayStart();
  }
  // Something may now run that did not (switched on, enabled, created, added).
  void NoteMayStart() { ++startableEpoch_; }
  // Counts renamed objects: what was found by a path of names while it stays is still what the
  // path names, unless the found object or an ancestor has changed structure since.
  std::uint64_t namingEpoch() const { return namingEpoch_; }
  void NoteRenamed() { ++namingEpoch_; }

  // While building (scene load, instantiation) Created() calls wait until the tree is complete.
  void BeginBuild() { ++building_; }
  void EndBuild();
  // Calls Created() on components whose object is now active in the hierarchy for the first time.
  void CreatePendingComponents();

  // Runs fn inside the fault guard, naming component and hook in the report.
  template <class Fn>
  void Guarded(Component& component, const char* hook, Fn&& fn);

  // Bookkeeping used by SceneObject and Transform.
  void RegisterComponent(Component& component);
  void UnregisterComponent(Component& component);
  void RootAdded(Transform& t);
  void RootRemoved(Transform& t);

 private:
  // The per-frame hooks, each with the components that may do something in it.
  enum Hook { kPhysicsStepHook, kFrameUpdateHook, kLateFrameUpdateHook, kHookCount };
  // Calls fn for every running component on the hook's list, starting any not yet started; then
  // drops from the list those found to leave the hook alone.
  template <class Fn>
  void ForEachLiveComponent(Hook hook, Fn&& fn);
  void ReportFault(Component* component, const char* hook, const std::string& message);
  bool Runs(const Component& c) const;
  // Whether c's type is among those found to leave the hook alone (looking only at those found
  // since c was last asked about).
  static bool TypeLeavesHook(const std::vector<const std::type_info*>& idleTypes, Component& c, int hook);
  struct RunningSequence {
    Component* owner;
    Sequence::Handle handle;
  };
  void Resume(RunningSequence& s);

  std::string name_;
  SceneSettings settings_;
  const Time& time_;
  AuthoringFaultReports& faults_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  // Components in creation order, one list per walk (holes are nullptr until the walk closes
  // them up): those not yet created, those not yet started, and per hook those whose type may do
  // something there. Components done with a step, or that never act in it, cost nothing there.
  std::vector<Component*> uncreated_;
  std::vector<Component*> unstarted_;
  std::array<std::vector<Component*>, kHookCount> hookLists_;
  std::vector<Component*> snapshot_;  // reused by passes, so a pass allocates nothing
  // Per hook, the types found to leave it alone.
  std::array<std::vector<const std::type_info*>, kHookCount> idleTypes_;
  std::vector<RunningSequence> sequences_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::uint64_t transformEpoch_ = 0;
  std::uint64_t structureEpoch_ = 0;
  std::uint64_t activityEpoch_ = 0;
  std::uint64_t startableEpoch_ = 0;
  std::uint64_t namingEpoch_ = 0;
  std::uint64_t startScanAt_ = ~std::uint64_t{0};  // startableEpoch_ when unstarted_ was last walked
  int building_ = 0;
  int creating_ = 0;  // depth of CreatePendingComponents calls
  bool destroying_ = false;
};

template <class Fn>
void Scene::Guarded(Component& component, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const AuthoringFault& fault) {
    ReportFault(&component, hook, fault.what());
  }
}

}  // namespace snake::engine
