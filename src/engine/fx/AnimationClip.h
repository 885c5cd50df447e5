#pragma once
// The authored pieces of an AnimationController: states, each with a clip of tracks; transitions
// between states on a boolean parameter or a trigger; default values of the booleans.
//
// A track animates one property of one object, found by a path of child names from the
// controller's object ("Pole/Flag"; empty for the object itself), through keys of a time and a
// value. Between keys the value is linear; before the first key and after the last it holds.

#include <map>
#include <string>
#include <vector>

#include "common/Vec.h"
#include "engine/scene/Ref.h"

namespace snake::engine {

enum class AnimatedProperty {
  Position,  // local position [x, y, z]
  Scale,     // local scale [x, y, z]
  Rotation,  // local Euler angles in degrees [x, y, z]
  Color,     // [r, g, b, a]: a UI graphic's tint, else the material colour `colorProperty`
  Alpha,     // [a]: only the alpha of that colour
};

struct AnimationKey {
  float time = 0.0f;  // seconds from the start of the state
  Vec4 value;         // as many channels as the property has, the rest 0

  bool operator==(const AnimationKey&) const = default;
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  std::string colorProperty = "_Color";
  std::vector<AnimationKey> keys;  // sorted by time, at least one

  // The value at time t.
  Vec4 Evaluate(float t) const;
  float duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};

struct AnimationState {
  std::string name;
  List<AnimationTrack> tracks;
  bool loop = false;
  // When set, the state to go to once this one's clip has played to its end (not when looping).
  std::string next;

  // The time of the last key of any track.
  float duration() const;
};

struct AnimationTransition {
  static constexpr const char* kAnyState = "*";

  std::string from = kAnyState;  // a state name, or "*" for any state
  std::string to;
  // Exactly one condition: a boolean parameter equal to `value`, or a trigger (used up by the
  // transition it fires).
  std::string boolName;
  bool value = true;
  std::string triggerName;

  bool fromAnyState() const { return from.empty() || from == kAnyState; }
};

// Default values of boolean parameters, by name.
struct AnimationParameters {
  std::map<std::string, bool, std::less<>> bools;
};

}  // namespace snake::engine
