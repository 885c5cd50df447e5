#include "engine/scene/Scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/Assert.h"

namespace snake::engine {

Scene::Scene(SceneSettings settings, std::string name, const Time& time, AuthoringFaultReports& faults,
             const SceneSystemKinds& systems)
    : name_(std::move(name)), settings_(std::move(settings)), time_(time), faults_(faults) {
  for (const auto& kind : systems) systems_.push_back(kind.make(*this));
}

Scene::~Scene() {
  destroying_ = true;
  for (auto& s : sequences_) {
    if (s.handle) s.handle.destroy();
  }
  sequences_.clear();
  // Objects go before the systems, which their components may still call while they go.
  while (!objects_.empty()) objects_.pop_back();
  while (!systems_.empty()) systems_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *objects_.back();
  roots_.push_back(&object.transform());
  if (parent) object.transform().SetParentKeepLocal(parent);
  NoteStructureChanged();
  return object;
}

SceneObject* Scene::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Transform* root : roots_) {
    if (root->object().name() != rootName) continue;
    Transform* found = root->Find(slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1));
    return found ? &found->object() : nullptr;
  }
  return nullptr;
}

void Scene::RootAdded(Transform& t) {
  roots_.push_back(&t);
}

void Scene::RootRemoved(Transform& t) {
  auto it = std::find(roots_.begin(), roots_.end(), &t);
  SNAKE_ASSERT_OR(it != roots_.end(), "only a root leaves the scene's roots", return );
  roots_.erase(it);
}

void Scene::RegisterComponent(Component& component) {
  // Its object goes with the scene, and with it every component: one added now would never run.
  SNAKE_ASSERT_OR(!destroying_, "a component added to an object of a scene being destroyed", return );
  uncreated_.push_back(&component);
  unstarted_.push_back(&component);
  NoteMayStart();
  for (auto& list : hookLists_) list.push_back(&component);
  NoteStructureChanged();
  if (building_ == 0) CreatePendingComponents();
}

void Scene::UnregisterComponent(Component& component) {
  if (destroying_) return;
  auto forget = [&component](std::vector<Component*>& list) {
    auto it = std::find(list.begin(), list.end(), &component);
    if (it != list.end()) *it = nullptr;
  };
  forget(uncreated_);
  forget(unstarted_);
  for (auto& list : hookLists_) forget(list);
  for (auto& s : sequences_) {
    if (s.owner == &component && s.handle) {
      s.handle.destroy();
      s.handle = {};
    }
  }
}

void Scene::EndBuild() {
  SNAKE_ASSERT_OR(building_ > 0, "EndBuild without BeginBuild", return );
  if (--building_ == 0) CreatePendingComponents();
}

void Scene::CreatePendingComponents() {
  if (building_ > 0 || destroying_) return;
  // Created() may add components or activate objects (and so come back here); walk by index over
  // a list that may grow, and close it up only in the outermost call.
  ++creating_;
  for (std::size_t i = 0; i < uncreated_.size(); ++i) {
    Component* c = uncreated_[i];
    if (!c || c->created_ || !c->object().activeInHierarchy()) continue;
    c->created_ = true;
    NoteMayStart();
    Guarded(*c, "created", [c] { c->Created(); });
  }
  if (--creating_ == 0) std::erase_if(uncreated_, [](const Component* c) { return !c || c->created_; });
}

bool Scene::TypeLeavesHook(const std::vector<const std::type_info*>& idleTypes, Component& c, int hook) {
  static_assert(sizeof(Component::idleTypesChecked_) / sizeof(Component::idleTypesChecked_[0]) == kHookCount);
  // Only the types found since this component was last compared.
  const std::type_info& type = typeid(c);
  auto& checked = c.idleTypesChecked_[hook];
  for (std::size_t i = checked; i < idleTypes.size(); ++i) {
    if (*idleTypes[i] == type) return true;
  }
  checked = static_cast<std::uint16_t>(std::min<std::size_t>(idleTypes.size(), 0xffff));
  return false;
}

bool Scene::Runs(const Component& c) const {
  return c.enabled_ && c.created_ && c.object_->activeInHierarchy();
}

template <class Fn>
void Scene::ForEachLiveComponent(Hook hook, Fn&& fn) {
  std::vector<Component*>& list = hookLists_[hook];
  const unsigned idle = hook == kPhysicsStepHook   ? Component::kIdlePhysicsStep
                        : hook == kFrameUpdateHook ? Component::kIdleFrameUpdate
                                                   : Component::kIdleLateFrameUpdate;
  std::vector<const std::type_info*>& idleTypes = idleTypes_[hook];
  snapshot_.assign(list.begin(), list.end());
  bool drop = false;  // some entry is gone or idle
  for (Component* c : snapshot_) {
    if (!c) {
      drop = true;
      continue;
    }
    // A hook earlier in the pass may have deactivated this one's object. One that does not run
    // (on an inactive object, a level not reached yet) is dropped as soon as another of its type
    // has shown that the type leaves the hook alone, instead of being looked at every frame.
    if (!Runs(*c)) {
      if (c->idleTypesChecked_[hook] < idleTypes.size() && TypeLeavesHook(idleTypes, *c, hook)) {
        c->idleHooks_ |= idle;
        drop = true;
      }
      continue;
    }
    if (!c->started_) {
      c->started_ = true;
      Guarded(*c, "before first frame", [c] { c->BeforeFirstFrame(); });
      if (!Runs(*c)) continue;
    }
    fn(*c);
    if (c->idleHooks_ & idle) {
      drop = true;
      c->idleTypesChecked_[hook] = 0;
      if (!TypeLeavesHook(idleTypes, *c, hook)) idleTypes.push_back(&typeid(*c));
    }
  }
  // Components added during the pass are on the list already and stay.
  if (drop) {
    std::erase_if(list, [idle](const Component* c) { return !c || (c->idleHooks_ & idle); });
  }
}

void Scene::RunBeforeFirstFrame() {
  // Until something is switched on, enabled, created or added, whatever waits goes on waiting.
  if (startScanAt_ == startableEpoch_) return;
  startScanAt_ = startableEpoch_;
  snapshot_.assign(unstarted_.begin(), unstarted_.end());
  for (Component* c : snapshot_) {
    if (!c || c->started_ || !Runs(*c)) continue;
    c->started_ = true;
    Guarded(*c, "before first frame", [c] { c->BeforeFirstFrame(); });
  }
  // The other passes start components too; whichever did, they are done here.
  std::erase_if(unstarted_, [](const Component* c) { return !c || c->started_; });
}

void Scene::RunPhysicsTick(float fixedDeltaTime) {
  ForEachLiveComponent(kPhysicsStepHook,
                       [this](Component& c) { Guarded(c, "physics step", [&c] { c.PhysicsStep(); }); });
  for (auto& system : systems_) system->Simulate(fixedDeltaTime);
  for (auto& system : systems_) system->AfterSimulate();
}

void Scene::RunFrameUpdate() {
  ForEachLiveComponent(kFrameUpdateHook,
                       [this](Component& c) { Guarded(c, "frame update", [&c] { c.FrameUpdate(); }); });
}

void Scene::RunLateFrameUpdate() {
  ForEachLiveComponent(kLateFrameUpdateHook,
                       [this](Component& c) { Guarded(c, "late frame update", [&c] { c.LateFrameUpdate(); }); });
}

void Scene::RunAfterLateFrameUpdate() {
  for (auto& system : systems_) system->AfterLateFrameUpdate();
}

void Scene::DeliverTriggerEntry(SceneObject& bodyObject, Collider& other) {
  const auto& list = bodyObject.components();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!Runs(*c)) continue;
    if (!c->started_) {
      c->started_ = true;
      Guarded(*c, "before first frame", [c] { c->BeforeFirstFrame(); });
      if (!Runs(*c)) continue;
    }
    Guarded(*c, "trigger entry", [c, &other] { c->TriggerEntry(other); });
  }
}

void Scene::StartSequence(Component& owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  SNAKE_ASSERT_OR(h, "a sequence starts once", return );
  h.resume();
  h.promise().StampWait(time_.time(), time_.frameCount());
  if (h.promise().exception) {
    try {
      std::rethrow_exception(h.promise().exception);
    } catch (const AuthoringFault& fault) {
      ReportFault(&owner, "sequence", fault.what());
    }
    h.destroy();
    return;
  }
  if (h.done()) {
    h.destroy();
    return;
  }
  sequences_.push_back({&owner, h});
}

void Scene::ResumeSequences() {
  const std::uint64_t frame = time_.frameCount();
  const double now = time_.time();
  // Sequences started while this pass runs have already run to their first wait.
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Sequence::Handle h = sequences_[i].handle;
    Component* owner = sequences_[i].owner;
    if (!h || !Runs(*owner)) continue;
    auto& p = h.promise();
    if (p.waitBeganInFrame == frame) continue;
    bool ready = false;
    try {
      // Half a microsecond of slack: sums of frame times in double are not exact.
      ready = p.waitsForTime ? now + 5e-7 >= p.resumeAt : (!p.until || p.until());
    } catch (const AuthoringFault& fault) {
      ReportFault(owner, "sequence", fault.what());
      h.destroy();
      sequences_[i].handle = {};
      continue;
    }
    if (!ready) continue;
    h.resume();
    p.StampWait(now, frame);
    bool finished = h.done();
    if (p.exception) {
      try {
        std::rethrow_exception(p.exception);
      } catch (const AuthoringFault& fault) {
        ReportFault(owner, "sequence", fault.what());
      }
      finished = true;
    }
    if (finished) {
      // The owner may have gone while it ran; the slot was then already cleared.
      if (sequences_[i].handle) {
        sequences_[i].handle.destroy();
        sequences_[i].handle = {};
      }
    }
  }
  std::erase_if(sequences_, [](const RunningSequence& s) { return !s.handle; });
}

int Scene::liveSequenceCount() const {
  return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(),
                                        [](const RunningSequence& s) { return static_cast<bool>(s.handle); }));
}

void Scene::ReportFault(Component* component, const char* hook, const std::string& message) {
  std::string context;
  if (component && component->object_) {
    context = component->TypeName() + " on '" + component->object().Path() + "' (" + hook + ")";
  }
  faults_.Report(context, message);
}

}  // namespace snake::engine
