/*
 * Turns a gradient's JSON object into key lists and back. Read collects both lists through
 * ReadKeys, which passes each item to ReadKey for its range check, and the Gradient constructor
 * then sorts them. Write therefore gives the keys in time order, whatever order the file had.
 */
#include "engine/fx/GradientCodec.h"

#include <string>

namespace snake::engine {
namespace {
// One key: [t, values...] with t in [0, 1].
std::vector<float> ReadKey(const Json& key, std::size_t count, const char* form) {
  std::vector<float> f = ReadFloats(key, count, count, form);
  if (f[0] < 0.0f || f[0] > 1.0f) throw FieldError("key time " + std::to_string(f[0]) + " is outside [0, 1]");
  return f;
}

template <class Make>
void ReadKeys(const Json& v, const char* name, std::size_t count, const char* form, Make make) {
  if (!v.contains(name)) return;
  const Json& list = v[name];
  if (!list.is_array()) throw FieldError(std::string(name) + ": expected a list of " + form);
  for (std::size_t i = 0; i < list.size(); ++i) {
    try {
      make(ReadKey(list[i], count, form));
    } catch (const FieldError& e) {
      // Adds the list's name and the index, counted from 0: a third colour key at time 1.5 gives
      // "colorKeys item 2: key time 1.500000 is outside [0, 1]".
      throw FieldError(std::string(name) + " item " + std::to_string(i) + ": " + e.what());
    }
  }
}
}  // namespace

void FieldCodec<Gradient>::Read(const Json& v, Gradient& out, LoadContext&) {
  if (!v.is_object()) ThrowExpected("an object with \"colorKeys\" and \"alphaKeys\"", v);
  // A misspelled list name would otherwise pass for a left-out list and quietly load as white or
  // alpha 1.
  for (const auto& [key, value] : v.items()) {
    (void)value;
    if (key != "colorKeys" && key != "alphaKeys") throw FieldError("unknown key \"" + key + "\" in a gradient");
  }
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  ReadKeys(v, "colorKeys", 4, "[t, r, g, b]", [&](const std::vector<float>& f) {
    colors.push_back({f[0], f[1], f[2], f[3]});
  });
  ReadKeys(v, "alphaKeys", 2, "[t, a]", [&](const std::vector<float>& f) { alphas.push_back({f[0], f[1]}); });
  // Assigned only once both lists have been read, so a throw leaves the old gradient in place.
  out = Gradient(std::move(colors), std::move(alphas));
}

Json FieldCodec<Gradient>::Write(const Gradient& g) {
  Json colors = Json::array();
  for (const auto& k : g.colorKeys()) colors.push_back(Json::array({k.time, k.r, k.g, k.b}));
  Json alphas = Json::array();
  for (const auto& k : g.alphaKeys()) alphas.push_back(Json::array({k.time, k.alpha}));
  return Json{{"colorKeys", colors}, {"alphaKeys", alphas}};
}

}  // namespace snake::engine
