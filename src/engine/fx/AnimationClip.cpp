/*
 * Samples keyed tracks by time, and takes a state's length from its longest track.
 */
#include "engine/fx/AnimationClip.h"

#include <algorithm>

namespace snake::engine {

Vec4 AnimationTrack::Evaluate(float t) const {
  if (keys.empty()) return {};
  // Written as a negation so that a NaN time also lands on the first key.
  if (!(t > keys.front().time)) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The guards above ensure a key on both sides. For keys at 1 and 3, t = 1.5 gives k = 0.25.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float k = span > 0.0f ? (t - a.time) / span : 1.0f;
  return {a.value.x + (b.value.x - a.value.x) * k, a.value.y + (b.value.y - a.value.y) * k,
          a.value.z + (b.value.z - a.value.z) * k, a.value.w + (b.value.w - a.value.w) * k};
}

float AnimationState::duration() const {
  float d = 0.0f;
  for (const auto& track : tracks) d = std::max(d, track.duration());
  return d;
}

}  // namespace snake::engine
