#pragma once
// Gradients in scene files:
//   {"colorKeys": [[t, r, g, b], ...], "alphaKeys": [[t, a], ...]}
// Times lie in [0, 1]; either list may be left out (white, or alpha 1).

#include "engine/fx/Gradient.h"
#include "engine/io/FieldCodec.h"

namespace snake::engine {

template <>
struct FieldCodec<Gradient> {
  static const char* Label() { return "gradient"; }
  static void Read(const Json& v, Gradient& out, LoadContext& ctx);
  static Json Write(const Gradient& g);
};

}  // namespace snake::engine
