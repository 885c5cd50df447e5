/*
 * Turns JSON values into numbers, colours, layer masks and templates, and throws FieldError when a
 * value has the wrong kind or range. The codecs check the JSON kind before converting, and
 * ThrowExpected words a mismatch through JsonKindName. Float lists pass through ReadFloats, which
 * hands each item to ReadFloat, so vectors and colour arrays share one range rule. Layer names and
 * prefab paths are looked up through the LoadContext.
 */
#include "engine/io/FieldCodec.h"

#include <cmath>

#include "engine/io/Content.h"
#include "engine/io/JsonText.h"

namespace snake::engine {

std::string JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    default:
      return "an unknown value";
  }
}

void ThrowExpected(const char* what, const Json& found) {
  throw FieldError(std::string("expected ") + what + ", found " + JsonKindName(found));
}

float ReadFloat(const Json& value) {
  if (!value.is_number()) ThrowExpected("a number", value);
  const double d = value.get<double>();
  // The limit sits just under the largest float (about 3.4e38), so the narrowing below cannot
  // overflow.
  if (!std::isfinite(d) || std::fabs(d) > 3.0e38) throw FieldError("number out of range");
  return static_cast<float>(d);
}

std::vector<float> ReadFloats(const Json& value, std::size_t minCount, std::size_t maxCount, const char* what) {
  // A list of the wrong length also ends here: [1, 2] for three floats reports that it found "a
  // list".
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) ThrowExpected(what, value);
  std::vector<float> out;
  out.reserve(value.size());
  for (const auto& item : value) out.push_back(ReadFloat(item));
  return out;
}

void FieldCodec<int>::Read(const Json& v, int& out, LoadContext&) {
  if (!v.is_number_integer()) ThrowExpected("an integer", v);
  const auto wide = v.get<long long>();
  // Checked on the unsigned value because the conversion to long long can wrap:
  // 18446744073709551615 would become -1 and pass the signed test below.
  if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)) {
    throw FieldError("integer out of the 32-bit range");
  }
  if (wide < INT32_MIN || wide > INT32_MAX) throw FieldError("integer out of the 32-bit range");
  out = static_cast<int>(wide);
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<ColorF>::Read(const Json& v, ColorF& out, LoadContext&) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 255, so the six-digit form is opaque.
      std::uint8_t bytes[4] = {0, 0, 0, 255};
      // Each step takes one digit pair after the '#': in "#FF8000", i = 0, 2, 4 gives 255, 128, 0,
      // and i = 6 ends the loop.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]);
        const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) throw FieldError("bad colour \"" + s + "\"");
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
      }
      out = ColorF::FromRgba8({bytes[0], bytes[1], bytes[2], bytes[3]});
      return;
    }
    throw FieldError("bad colour \"" + s + "\" (use \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
  }
  auto f = ReadFloats(v, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
  out = {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

void FieldCodec<LayerMask>::Read(const Json& v, LayerMask& out, LoadContext& ctx) {
  if (v.is_number_integer()) {
    const auto bits = v.get<long long>();
    // Negative masks are accepted for their bit pattern: -1 sets all 32 bits.
    if (bits < INT32_MIN || bits > static_cast<long long>(UINT32_MAX)) throw FieldError("layer mask out of range");
    out.bits = static_cast<std::uint32_t>(bits);
    return;
  }
  if (!v.is_array()) ThrowExpected("a layer mask (an integer or a list of layers)", v);
  out.bits = 0;
  for (const auto& item : v) {
    // An item that is neither an integer nor a string keeps -1 and is rejected by the range check.
    int layer = -1;
    if (item.is_number_integer()) layer = item.get<int>();
    else if (item.is_string()) layer = ctx.settings().LayerByName(item.get<std::string>());
    if (layer < 0 || layer >= kLayerCount) throw FieldError("unknown layer " + JsonText(item));
    // Layers combine by OR, so [0, 3] gives 9, repeats change nothing and an empty list leaves 0.
    out.bits |= 1u << layer;
  }
}

void FieldCodec<Template>::Read(const Json& v, Template& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = Template{};
    return;
  }
  if (!v.is_string()) ThrowExpected("a prefab file path or null", v);
  try {
    out = ctx.content().LoadTemplate(v.get<std::string>(), ctx.settings(), ctx.types());
  } catch (const ContentPathError& e) {
    // Rethrown as FieldError, the type the list codec catches to add the item's index.
    throw FieldError(e.reason());
  }
}

}  // namespace snake::engine
