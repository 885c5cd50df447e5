#include "engine/fx/AnimationController.h"

#include <cmath>
#include <cstdint>

#include "common/Quat.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"

namespace snake::engine {
namespace {
const std::string kNoState;

// std::fmod(t, d) for a looping clip's time, without the library call. In double every step is
// exact while t / d stays below 2^29 (a float times such an integer fits in a double, and the
// difference is a multiple of d's last bit smaller than 2d), so the result is fmod's, bit for bit.
float LoopTime(float t, float d) {
  if (t >= 0.0f && t < d) return t;
  if (!(t >= 0.0f) || !(t / d < 536870912.0f)) return std::fmod(t, d);
  // The quotient is positive here, so truncating it is its floor (without the library call).
  const double k = static_cast<double>(static_cast<std::int64_t>(static_cast<double>(t) / static_cast<double>(d)));
  double r = static_cast<double>(t) - k * static_cast<double>(d);
  if (r < 0.0) r += d;
  else if (r >= d) r -= d;
  return static_cast<float>(r);
}

ColorF ToColor(Vec4 v) {
  return {v.x, v.y, v.z, v.w};
}

std::string NextRole(const AnimationState& state) {
  return "the next state of \"" + state.name + "\"";
}
}  // namespace

void AnimationController::SetBool(std::string_view name, bool value) {
  settled_ = false;
  auto it = bools_.find(name);
  if (it == bools_.end()) bools_.emplace(std::string(name), value);
  else it->second = value;
}

bool AnimationController::GetBool(std::string_view name) const {
  if (auto it = bools_.find(name); it != bools_.end()) return it->second;
  if (auto it = parameters.bools.find(name); it != parameters.bools.end()) return it->second;
  return false;
}

void AnimationController::SetTrigger(std::string_view name) {
  settled_ = false;
  triggers_.emplace(name);
}

void AnimationController::ResetTrigger(std::string_view name) {
  settled_ = false;
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool AnimationController::IsTriggerSet(std::string_view name) const {
  return triggers_.find(name) != triggers_.end();
}

const std::string& AnimationController::currentState() const {
  return current_ >= 0 && current_ < states.Count() ? states[current_].name : kNoState;
}

void AnimationController::FrameUpdate() {
  Advance(services.time.deltaTime());
}

void AnimationController::Advance(float dt) {
  if (settled_) {
    // Nothing can happen until a parameter changes: only the state's time goes on.
    if (dt > 0.0f) time_ += dt;
    return;
  }
  if (states.Empty()) return;
  if (current_ < 0 || current_ >= states.Count()) {
    ReportUnknownStates();
    if (defaultState.empty()) Enter(0);
    else EnterByName(defaultState, "the default state");
    if (current_ < 0) Enter(0);
  } else if (dt > 0.0f) {
    time_ += dt;
  }

  bool moved = false;  // to another state in this update
  if (const AnimationTransition* t = transitions.Empty() ? nullptr : FirstTransitionThatFires()) {
    if (!t->triggerName.empty()) ResetTrigger(t->triggerName);
    Enter(FindState(t->to));
    moved = true;
  } else {
    const AnimationState& state = states.items()[static_cast<std::size_t>(current_)];
    if (!state.loop && !state.next.empty() && time_ >= state.duration()) {
      // The clip's last pose is reached exactly before the next state takes over.
      ApplyPose(state, state.duration());
      EnterByName(state.next, NextRole(state));
      moved = true;
    }
  }
  // current_ is one of the states from here on (entering by a name that is none keeps the old one).
  const AnimationState& now = states.items()[static_cast<std::size_t>(current_)];
  const float duration = now.duration();
  ApplyPose(now, duration, time_);
  // A clip held at its end with no next state, and no transition that fires on the parameters as
  // they are, stays exactly so until a parameter changes: the updates till then cost nothing.
  settled_ = !moved && !now.loop && now.next.empty() && time_ >= duration && appliedState_ == current_;
}

int AnimationController::FindState(std::string_view name) const {
  for (int i = 0; i < states.Count(); ++i) {
    if (states[i].name == name) return i;
  }
  return -1;
}

void AnimationController::Enter(int index) {
  current_ = index;
  time_ = 0.0f;
  appliedState_ = -1;
}

void AnimationController::EnterByName(const std::string& name, const std::string& role) {
  const int index = FindState(name);
  if (index < 0) {
    ReportUnknownState(name, role);
    return;
  }
  Enter(index);
}

const AnimationTransition* AnimationController::FirstTransitionThatFires() const {
  const std::string& here = states[current_].name;
  for (const AnimationTransition& t : transitions) {
    if (!t.fromAnyState() && t.from != here) continue;
    if (!t.triggerName.empty()) {
      if (!IsTriggerSet(t.triggerName)) continue;
    } else {
      // On a boolean, "any state" means any other state: a held condition must not restart it.
      if (t.to == here || GetBool(t.boolName) != t.value) continue;
    }
    // One that leads nowhere was reported when the controller started; it never fires. (Looked
    // up last: most frames no condition holds.)
    if (FindState(t.to) < 0) continue;
    return &t;
  }
  return nullptr;
}

void AnimationController::ApplyPose(const AnimationState& state, float t) {
  ApplyPose(state, state.duration(), t);
}

void AnimationController::ApplyPose(const AnimationState& state, float duration, float t) {
  float at = t;
  if (state.loop && duration > 0.0f) at = LoopTime(t, duration);
  else if (at > duration) at = duration;
  if (appliedState_ == current_ && appliedTime_ == at) return;
  appliedState_ = current_;
  appliedTime_ = at;
  if (targetsOf_ != current_) {
    targetsOf_ = current_;
    targets_.assign(static_cast<std::size_t>(state.tracks.Count()), {});
  }
  const std::vector<AnimationTrack>& tracks = state.tracks.items();
  for (std::size_t i = 0; i < tracks.size(); ++i) ApplyTrack(tracks[i], targets_[i], at);
}

SceneObject* AnimationController::Target(const AnimationTrack& track, FoundTarget& found) {
  // The object a path named stays the one it names while no name changed anywhere and neither it
  // nor an ancestor changed structure (children only ever join at the end, so none can come first).
  const Scene& scene = object().scene();
  if (found.object && found.namingAt == scene.namingEpoch() &&
      found.object->LatestStructureChangeInHierarchy() <= found.structureAt) {
    return found.object;
  }
  Transform* t = transform().Find(track.path);
  found = {t ? &t->object() : nullptr, scene.structureEpoch(), scene.namingEpoch()};
  return found.object;
}

void AnimationController::ApplyTrack(const AnimationTrack& track, FoundTarget& found, float t) {
  SceneObject* target = Target(track, found);
  if (!target) {
    Report("no object \"" + track.path + "\" below it to animate");
    return;
  }
  const Vec4 v = track.Evaluate(t);
  Transform& tr = target->transform();
  switch (track.property) {
    case AnimatedProperty::Position:
      tr.SetLocalPosition({v.x, v.y, v.z});
      return;
    case AnimatedProperty::Scale:
      tr.SetLocalScale({v.x, v.y, v.z});
      return;
    case AnimatedProperty::Rotation:
      tr.SetLocalRotation(Quat::Euler(v.x, v.y, v.z));
      return;
    case AnimatedProperty::Color:
    case AnimatedProperty::Alpha:
      break;
  }
  const bool alphaOnly = track.property == AnimatedProperty::Alpha;
  if (Graphic* graphic = target->GetComponent<Graphic>()) {
    ColorF c = alphaOnly ? graphic->color() : ToColor(v);
    if (alphaOnly) c.a = v.x;
    graphic->SetColor(c);
    return;
  }
  // A mesh is coloured through its renderer's own material instance, never the shared asset.
  if (auto* renderer = target->GetComponent<MeshRenderer>()) {
    Material* material = renderer->material().get();
    ColorF c = alphaOnly ? material->GetColor(track.colorProperty) : ToColor(v);
    if (alphaOnly) c.a = v.x;
    material->SetColor(track.colorProperty, c);
    return;
  }
  Report("'" + target->Path() + "' has no UI graphic or material to colour");
}

void AnimationController::ReportUnknownStates() const {
  for (int i = 0; i < transitions.Count(); ++i) {
    const AnimationTransition& t = transitions[i];
    const std::string which = "of transition " + std::to_string(i);
    if (!t.fromAnyState() && FindState(t.from) < 0) ReportUnknownState(t.from, "the source " + which);
    if (FindState(t.to) < 0) ReportUnknownState(t.to, "the target " + which);
  }
  for (const AnimationState& state : states) {
    if (!state.next.empty() && FindState(state.next) < 0) ReportUnknownState(state.next, NextRole(state));
  }
}

void AnimationController::ReportUnknownState(const std::string& name, const std::string& role) const {
  Report("\"" + name + "\" (" + role + ") is not one of its states");
}

void AnimationController::Report(const std::string& message) const {
  scene().faults().Report("AnimationController on '" + object().Path() + "'", message);
}

}  // namespace snake::engine
