/*
 * Reads a material reference through LoadMaterial, so fields naming one asset share one object,
 * and writes back its name.
 */
#pragma once
// Materials in scene files: the asset's name ("Sky" loads content/materials/Sky.json), or null.

#include <memory>

#include "engine/graphics/Material.h"
#include "engine/io/FieldCodec.h"

namespace snake::engine {

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static const char* Label() { return "material name"; }
  static void Read(const Json& v, std::shared_ptr<Material>& out, LoadContext&) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) ThrowExpected("a material name or null", v);
    out = LoadMaterial(v.get<std::string>());
    // LoadMaterial returns nullptr for missing and broken assets alike; a scene that names one
    // gets an error here, while an authored null is accepted.
    if (!out) throw FieldError("no material named \"" + v.get<std::string>() + "\" in content/materials");
  }
  static Json Write(const std::shared_ptr<Material>& m) { return m ? Json(m->name()) : Json(nullptr); }
};

}  // namespace snake::engine
