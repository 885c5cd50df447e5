/*
 * Reads and writes the pieces of an animation (tracks, states, transitions and parameters) as
 * JSON. Each Read builds a local value, checks it as it goes and moves it into `out` only at the
 * end, so a FieldError leaves the caller's old value untouched. Errors from nested values are
 * caught and thrown again with the key or item number in front, which gives the message its path.
 * One table of track properties drives the name lookup, the length of a key and the error text, in
 * both directions.
 */
#include "engine/fx/detail/AnimationCodecs.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace snake::engine {
namespace {
// The value counts leave out the time that starts every key. At most four values fit, because Read
// and Write map them onto x, y, z and w.
struct PropertyForm {
  AnimatedProperty property;
  const char* name;
  std::size_t minValues;
  std::size_t maxValues;
  const char* keyForm;
};
constexpr PropertyForm kForms[] = {
    {AnimatedProperty::Position, "position", 3, 3, "[t, x, y, z]"},
    {AnimatedProperty::Scale, "scale", 3, 3, "[t, x, y, z]"},
    {AnimatedProperty::Rotation, "rotation", 3, 3, "[t, x, y, z] in degrees"},
    {AnimatedProperty::Color, "color", 3, 4, "[t, r, g, b] or [t, r, g, b, a]"},
    {AnimatedProperty::Alpha, "alpha", 1, 1, "[t, a]"},
};

const PropertyForm& FormOf(AnimatedProperty p) {
  for (const auto& f : kForms) {
    if (f.property == p) return f;
  }
  // Reached only by a property without a row in kForms, which Write would then name and shape as a
  // position; a new AnimatedProperty needs its row.
  return kForms[0];
}

// Unknown keys are refused so that a misspelt optional key, say "lop" for "loop", is reported
// instead of silently leaving the default in place.
void RequireObject(const Json& v, const char* what, std::initializer_list<std::string_view> allowed) {
  if (!v.is_object()) ThrowExpected(what, v);
  for (const auto& [key, value] : v.items()) {
    (void)value;
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      throw FieldError("unknown key \"" + key + "\" in " + std::string(what));
    }
  }
}

// An absent key gives an empty string, the same as a key set to "". Callers that must keep a
// default, or tell absent from empty, test contains() first.
std::string ReadString(const Json& v, const char* key, LoadContext& ctx) {
  std::string s;
  if (!v.contains(key)) return s;
  try {
    FieldCodec<std::string>::Read(v[key], s, ctx);
  } catch (const FieldError& e) {
    throw FieldError(std::string(key) + ": " + e.what());
  }
  return s;
}
}  // namespace

void FieldCodec<AnimationTrack>::Read(const Json& v, AnimationTrack& out, LoadContext& ctx) {
  RequireObject(v, "an animation track", {"path", "property", "colorProperty", "keys"});
  AnimationTrack track;
  track.path = ReadString(v, "path", ctx);
  if (!v.contains("property")) throw FieldError("a track names its \"property\"");
  const std::string property = ReadString(v, "property", ctx);
  const PropertyForm* form = nullptr;
  for (const auto& f : kForms) {
    if (property == f.name) form = &f;
  }
  if (!form) throw FieldError("unknown track property \"" + property + "\" (position, scale, rotation, color, alpha)");
  track.property = form->property;
  // Read only when present, since ReadString would otherwise replace the track's initial value
  // with an empty string.
  if (v.contains("colorProperty")) track.colorProperty = ReadString(v, "colorProperty", ctx);

  if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty()) {
    throw FieldError("a track needs \"keys\", a non-empty list of " + std::string(form->keyForm));
  }
  const Json& keys = v["keys"];
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::vector<float> f;
    try {
      // The time adds one to both bounds: a color key has 4 or 5 numbers, an alpha key exactly 2.
      f = ReadFloats(keys[i], form->minValues + 1, form->maxValues + 1, form->keyForm);
    } catch (const FieldError& e) {
      throw FieldError("keys item " + std::to_string(i) + ": " + e.what());
    }
    if (f[0] < 0.0f) throw FieldError("keys item " + std::to_string(i) + ": a key time is at least 0");
    AnimationKey key;
    key.time = f[0];
    float* channels[] = {&key.value.x, &key.value.y, &key.value.z, &key.value.w};
    // f[0] is the time, so number c goes to channel c - 1. The alpha key [0.5, 0.2] becomes time
    // 0.5 with 0.2 in value.x, not in value.w.
    for (std::size_t c = 1; c < f.size(); ++c) *channels[c - 1] = f[c];
    // Four numbers are t, r, g, b, so the alpha was left out and the colour is opaque.
    if (track.property == AnimatedProperty::Color && f.size() == 4) key.value.w = 1.0f;
    track.keys.push_back(key);
  }
  // Keys may be authored in any order. The stable sort keeps keys of equal time in their authored
  // order, so which of the two comes first stays under the author's control.
  std::stable_sort(track.keys.begin(), track.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  out = std::move(track);
}

Json FieldCodec<AnimationTrack>::Write(const AnimationTrack& track) {
  const PropertyForm& form = FormOf(track.property);
  Json keys = Json::array();
  for (const auto& k : track.keys) {
    const float values[] = {k.value.x, k.value.y, k.value.z, k.value.w};
    Json key = Json::array({k.time});
    // Writes the longest form of the property, so a color key read as [0, 1, 0, 0] comes back as
    // [0, 1, 0, 0, 1].
    for (std::size_t c = 0; c < form.maxValues; ++c) key.push_back(values[c]);
    keys.push_back(key);
  }
  Json j{{"path", track.path}, {"property", form.name}, {"keys", keys}};
  // Left out for "_Color". Read then keeps the initial value of AnimationTrack, so that value and
  // this string have to agree for a track to survive writing and reading.
  if (track.colorProperty != "_Color") j["colorProperty"] = track.colorProperty;
  return j;
}

void FieldCodec<AnimationState>::Read(const Json& v, AnimationState& out, LoadContext& ctx) {
  RequireObject(v, "an animation state", {"name", "tracks", "loop", "next"});
  AnimationState state;
  state.name = ReadString(v, "name", ctx);
  // Transitions and `next` find a state by its name, so a state without one could not be reached.
  if (state.name.empty()) throw FieldError("a state needs a \"name\"");
  state.next = ReadString(v, "next", ctx);
  try {
    if (v.contains("loop")) FieldCodec<bool>::Read(v["loop"], state.loop, ctx);
  } catch (const FieldError& e) {
    throw FieldError(std::string("loop: ") + e.what());
  }
  if (v.contains("tracks")) {
    try {
      FieldCodec<List<AnimationTrack>>::Read(v["tracks"], state.tracks, ctx);
    } catch (const FieldError& e) {
      throw FieldError(std::string("tracks ") + e.what());
    }
  }
  out = std::move(state);
}

Json FieldCodec<AnimationState>::Write(const AnimationState& state) {
  Json j{{"name", state.name}, {"tracks", FieldCodec<List<AnimationTrack>>::Write(state.tracks)}};
  if (state.loop) j["loop"] = true;
  // An empty `next` means that no following state was given; Read produces the same empty string
  // when the key is absent.
  if (!state.next.empty()) j["next"] = state.next;
  return j;
}

void FieldCodec<AnimationTransition>::Read(const Json& v, AnimationTransition& out, LoadContext& ctx) {
  RequireObject(v, "an animation transition", {"from", "to", "bool", "value", "trigger"});
  AnimationTransition t;
  // An absent "from" keeps the initial value of AnimationTransition, while "to" has no default and
  // is refused when empty.
  if (v.contains("from")) t.from = ReadString(v, "from", ctx);
  t.to = ReadString(v, "to", ctx);
  if (t.to.empty()) throw FieldError("a transition needs \"to\", the state it goes to");
  t.boolName = ReadString(v, "bool", ctx);
  t.triggerName = ReadString(v, "trigger", ctx);
  // The two are equal when both names are empty or both are set, so this one test refuses a
  // transition with no condition as well as one with two.
  if (t.boolName.empty() == t.triggerName.empty()) {
    throw FieldError("a transition needs exactly one condition, \"bool\" or \"trigger\"");
  }
  if (v.contains("value")) {
    if (t.boolName.empty()) throw FieldError("\"value\" belongs to a \"bool\" condition");
    try {
      FieldCodec<bool>::Read(v["value"], t.value, ctx);
    } catch (const FieldError& e) {
      throw FieldError(std::string("value: ") + e.what());
    }
  }
  out = std::move(t);
}

Json FieldCodec<AnimationTransition>::Write(const AnimationTransition& t) {
  Json j{{"from", t.from}, {"to", t.to}};
  if (!t.boolName.empty()) {
    j["bool"] = t.boolName;
    // The value is written even when it equals the default, so the condition reads back the same
    // whatever the default is.
    j["value"] = t.value;
  } else {
    j["trigger"] = t.triggerName;
  }
  return j;
}

void FieldCodec<AnimationParameters>::Read(const Json& v, AnimationParameters& out, LoadContext&) {
  if (!v.is_object()) ThrowExpected("an object of parameter name: true or false", v);
  AnimationParameters p;
  for (const auto& [name, value] : v.items()) {
    // Strictly a JSON boolean: 0, 1 or "true" is an error that names the parameter.
    if (!value.is_boolean()) throw FieldError("parameter \"" + name + "\": expected true or false");
    p.bools[name] = value.get<bool>();
  }
  out = std::move(p);
}

Json FieldCodec<AnimationParameters>::Write(const AnimationParameters& p) {
  Json j = Json::object();
  for (const auto& [name, value] : p.bools) j[name] = value;
  return j;
}

}  // namespace snake::engine
