#pragma once
// Small authored animations driven by parameters: a state machine whose states each play a clip of
// tracks (move, scale, rotate or colour objects below the controller's object), and whose
// transitions fire on a boolean parameter's value or on a trigger. A checkpoint flag, say, has a
// "Down" state and an "Up" state that rises, with transitions on the boolean "EnableCheckpoint";
// a caption has a "Show" state entered on the trigger "ShowText" that pops it in and fades it.
//
// Each frame update: the current state's time advances by the frame time; then the first
// transition (in authored order) whose source is the current state or any state and whose
// condition holds moves to its target at time 0 (a transition from any state never re-enters the
// current state on a boolean, only on a trigger); else a finished clip with a `next` state moves
// there. Then the clip's pose at the state's time is applied. A pose that cannot change any more
// (a clip held at its end) is applied once, so code may change those properties afterwards.
//
// Parameters need no declaration: setting an unknown name just sets it. Triggers stay set until a
// transition uses them. The states, transitions and defaults are authored: a controller whose clip
// is held at its end with nothing to fire (a gate waiting to be reached) does no work in its
// updates until a parameter changes, and so takes up a change of them only then.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::engine {

class SceneObject;

class AnimationController : public Component {
 public:
  AnimationParameters parameters;  // default values of booleans
  List<AnimationState> states;
  List<AnimationTransition> transitions;
  std::string defaultState;  // entered on the first update; empty means the first state

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // The current state's name; empty before the first update.
  const std::string& currentState() const;
  // Seconds since the current state was entered.
  float stateTime() const { return time_; }

  // One update by dt seconds; the frame update calls it with the frame time.
  void Advance(float dt);

 protected:
  void FrameUpdate() override;

 private:
  int FindState(std::string_view name) const;
  void Enter(int index);
  void EnterByName(const std::string& name, const std::string& role);
  const AnimationTransition* FirstTransitionThatFires() const;
  // The current state's pose at its time t (its duration given when known).
  void ApplyPose(const AnimationState& state, float t);
  void ApplyPose(const AnimationState& state, float duration, float t);
  // A track's target as last found, and when.
  struct FoundTarget {
    SceneObject* object = nullptr;
    std::uint64_t structureAt = 0;
    std::uint64_t namingAt = 0;
  };
  SceneObject* Target(const AnimationTrack& track, FoundTarget& found);
  void ApplyTrack(const AnimationTrack& track, FoundTarget& found, float t);
  // Names of states that no state has, reported once when the controller starts.
  void ReportUnknownStates() const;
  void ReportUnknownState(const std::string& name, const std::string& role) const;
  void Report(const std::string& message) const;

  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  int current_ = -1;
  float time_ = 0.0f;
  int appliedState_ = -1;
  float appliedTime_ = -1.0f;
  bool settled_ = false;  // held at the end of its clip with nothing to fire (see the top)
  int targetsOf_ = -1;    // the state whose tracks' targets are in targets_
  std::vector<FoundTarget> targets_;
};

}  // namespace snake::engine
