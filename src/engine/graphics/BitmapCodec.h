#pragma once
// Sprites in scene files: the content path of a PNG, or null. Each file is decoded once and
// shared (see PictureCache.h).

#include <memory>

#include "engine/graphics/Bitmap.h"
#include "engine/graphics/PictureCache.h"
#include "engine/io/Content.h"
#include "engine/io/FieldCodec.h"

namespace snake::engine {

template <>
struct FieldCodec<std::shared_ptr<Bitmap>> {
  static const char* Label() { return "PNG file"; }
  static void Read(const Json& v, std::shared_ptr<Bitmap>& out, LoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) ThrowExpected("a PNG content path or null", v);
    std::filesystem::path file;
    try {
      file = ctx.content().Resolve(v.get<std::string>());
    } catch (const SceneFileError& e) {
      throw FieldError(e.reason());
    }
    auto load = LoadPicture(file);
    if (!load) throw FieldError("cannot load \"" + v.get<std::string>() + "\": " + load.error().reason);
    out = std::move(load).value();
  }
  static Json Write(const std::shared_ptr<Bitmap>& b) { return b ? Json("(image)") : Json(nullptr); }
};

}  // namespace snake::engine
