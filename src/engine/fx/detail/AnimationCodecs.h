#pragma once
// The animation pieces in scene files:
//
//   "parameters": {"EnableCheckpoint": false},
//   "states": [
//     {"name": "Down", "tracks": [{"path": "Flag", "property": "position", "keys": [[0, 0, -1, 0]]}]},
//     {"name": "Up", "tracks": [{"path": "Flag", "property": "position",
//                                "keys": [[0, 0, -1, 0], [0.5, 0, 0.2, 0], [0.6, 0, 0, 0]]}]},
//     {"name": "Show", "next": "Hidden", "loop": false, "tracks": [...]}
//   ],
//   "transitions": [{"from": "Down", "to": "Up", "bool": "EnableCheckpoint", "value": true},
//                   {"from": "*", "to": "Show", "trigger": "ShowText"}]
//
// Track properties: "position", "scale", "rotation" (keys [t, x, y, z]), "color" ([t, r, g, b] or
// [t, r, g, b, a]), "alpha" ([t, a]). Key times are seconds, at least 0.

#include "engine/fx/AnimationClip.h"
#include "engine/io/FieldCodec.h"

namespace snake::engine {

template <>
struct FieldCodec<AnimationTrack> {
  static const char* Label() { return "animation track"; }
  static void Read(const Json& v, AnimationTrack& out, LoadContext& ctx);
  static Json Write(const AnimationTrack& track);
};

template <>
struct FieldCodec<AnimationState> {
  static const char* Label() { return "animation state"; }
  static void Read(const Json& v, AnimationState& out, LoadContext& ctx);
  static Json Write(const AnimationState& state);
};

template <>
struct FieldCodec<AnimationTransition> {
  static const char* Label() { return "animation transition"; }
  static void Read(const Json& v, AnimationTransition& out, LoadContext& ctx);
  static Json Write(const AnimationTransition& transition);
};

template <>
struct FieldCodec<AnimationParameters> {
  static const char* Label() { return "animation parameters"; }
  static void Read(const Json& v, AnimationParameters& out, LoadContext& ctx);
  static Json Write(const AnimationParameters& parameters);
};

}  // namespace snake::engine
