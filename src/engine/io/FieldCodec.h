#pragma once
// How each kind of authored field is read from and written to a scene file. A type that can be
// authored has a FieldCodec<T> with Read, Write and a Label for messages. Subsystems add codecs
// for their own types (materials, gradients) beside those types.

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Color.h"
#include "common/Quat.h"
#include "common/Vec.h"
#include "engine/io/LoadContext.h"
#include "engine/io/SceneFileError.h"
#include "engine/io/Template.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSettings.h"

namespace snake::engine {

using Json = nlohmann::json;

template <class T, class Enable = void>
struct FieldCodec;  // no codec: the type cannot be authored

// Name of a JSON value's kind, for messages ("expected a number, found a string").
std::string JsonKindName(const Json& value);
[[noreturn]] void ThrowExpected(const char* what, const Json& found);
float ReadFloat(const Json& value);
std::vector<float> ReadFloats(const Json& value, std::size_t minCount, std::size_t maxCount, const char* what);

template <>
struct FieldCodec<float> {
  static const char* Label() { return "number"; }
  static void Read(const Json& v, float& out, LoadContext&) { out = ReadFloat(v); }
  static Json Write(const float& v) { return v; }
};

template <>
struct FieldCodec<int> {
  static const char* Label() { return "integer"; }
  static void Read(const Json& v, int& out, LoadContext&);
  static Json Write(const int& v) { return v; }
};

template <>
struct FieldCodec<bool> {
  static const char* Label() { return "bool"; }
  static void Read(const Json& v, bool& out, LoadContext&) {
    if (!v.is_boolean()) ThrowExpected("true or false", v);
    out = v.get<bool>();
  }
  static Json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static const char* Label() { return "string"; }
  static void Read(const Json& v, std::string& out, LoadContext&) {
    if (!v.is_string()) ThrowExpected("a string", v);
    out = v.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static const char* Label() { return "[x, y]"; }
  static void Read(const Json& v, Vec2& out, LoadContext&) {
    auto f = ReadFloats(v, 2, 2, "[x, y]");
    out = {f[0], f[1]};
  }
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
  static const char* Label() { return "[x, y, z]"; }
  static void Read(const Json& v, Vec3& out, LoadContext&) {
    auto f = ReadFloats(v, 3, 3, "[x, y, z]");
    out = {f[0], f[1], f[2]};
  }
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vec4> {
  static const char* Label() { return "[x, y, z, w]"; }
  static void Read(const Json& v, Vec4& out, LoadContext&) {
    auto f = ReadFloats(v, 4, 4, "[x, y, z, w]");
    out = {f[0], f[1], f[2], f[3]};
  }
  static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static const char* Label() { return "[x, y, z] degrees"; }
  static void Read(const Json& v, Quat& out, LoadContext&) {
    auto f = ReadFloats(v, 3, 3, "[x, y, z] in degrees");
    out = Quat::Euler(f[0], f[1], f[2]);
  }
  static Json Write(const Quat& q) {
    const Vec3 e = q.EulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<ColorF> {
  static const char* Label() { return "colour"; }
  static void Read(const Json& v, ColorF& out, LoadContext&);
  static Json Write(const ColorF& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// An integer of bits, or a list of layer names or numbers.
template <>
struct FieldCodec<LayerMask> {
  static const char* Label() { return "layer mask"; }
  static void Read(const Json& v, LayerMask& out, LoadContext& ctx);
  static Json Write(const LayerMask& m) { return m.bits; }
};

// Lists: a JSON array of the element's form.
template <class T>
struct FieldCodec<List<T>> {
  static const char* Label() { return "list"; }
  static void Read(const Json& v, List<T>& out, LoadContext& ctx) {
    if (!v.is_array()) ThrowExpected("a list", v);
    out.Clear();
    out.Reserve(static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) out.Add(T{});
    // Element addresses are stable from here on: deferred references may keep them.
    for (std::size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<T>::Read(v[i], out.items()[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static Json Write(const List<T>& list) {
    Json a = Json::array();
    for (const auto& item : list) a.push_back(FieldCodec<T>::Write(item));
    return a;
  }
};

// References: a path string ("Snake/HeadAnchor/Head"), or null for none. A reference to a
// component names the object; the component is the first of the field's type on it.
template <class T>
struct FieldCodec<Ref<T>> {
  static const char* Label() { return "reference"; }
  static void Read(const Json& v, Ref<T>& out, LoadContext& ctx) {
    out = Ref<T>{};
    if (v.is_null()) return;
    if (!v.is_string()) ThrowExpected("a path string or null", v);
    Ref<T>* slot = &out;
    ctx.DeferReference(v.get<std::string>(), [slot](SceneObject* target) -> std::string {
      if constexpr (std::is_same_v<T, SceneObject>) {
        *slot = target;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *slot = &target->transform();
      } else {
        T* component = target->GetComponent<T>();
        if (!component) return "'" + target->Path() + "' has no " + ReadableTypeName<T>();
        *slot = component;
      }
      return "";
    });
  }
  static Json Write(const Ref<T>& r) {
    if (!r) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      return r->Path();
    } else {
      return r->object().Path();
    }
  }
};

// A template: the path of a prefab file in the content folder.
template <>
struct FieldCodec<Template> {
  static const char* Label() { return "template file"; }
  static void Read(const Json& v, Template& out, LoadContext& ctx);
  static Json Write(const Template& t) { return t.empty() ? Json(nullptr) : Json(t.path()); }
};

}  // namespace snake::engine
