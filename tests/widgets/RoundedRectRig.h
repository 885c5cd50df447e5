#pragma once
// A rounded rectangle on a canvas that maps one canvas unit to one screen pixel (1080x1920
// screen and reference). The graphic's pivot sits at the canvas centre, so a local point L is the
// screen point (540, 960) + L.

#include <ostream>

#include "SceneTestContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIMeshBuilder.h"
#include "widgets/RoundedRect.h"

namespace snake::engine {
inline void PrintTo(const UIVertex& v, std::ostream* os) {
  *os << "{pos (" << v.position.x << ", " << v.position.y << ", " << v.position.z << ") rgba (" << int(v.color.r)
      << ", " << int(v.color.g) << ", " << int(v.color.b) << ", " << int(v.color.a) << ") uv0 (" << v.uv0.x << ", "
      << v.uv0.y << ") uv1 (" << v.uv1.x << ", " << v.uv1.y << ") uv2 (" << v.uv2.x << ", " << v.uv2.y << ") uv3 ("
      << v.uv3.x << ", " << v.uv3.y << ") n (" << v.normal.x << ", " << v.normal.y << ", " << v.normal.z << ") t ("
      << v.tangent.x << ", " << v.tangent.y << ", " << v.tangent.z << ", " << v.tangent.w << ")}";
}
}  // namespace snake::engine

namespace snake::testing_support {

struct RoundedRectRig {
  explicit RoundedRectRig(Vec2 size = {100.0f, 40.0f}, Vec2 pivot = {0.5f, 0.5f}) {
    auto& canvasObject = ctx.Create("Canvas");
    canvas = &canvasObject.AddComponent<engine::Canvas>();
    auto& object = ctx.Create("Rect", &canvasObject);
    layout = &object.AddComponent<engine::RectLayout>();
    layout->sizeDelta = size;
    layout->pivot = pivot;
    graphic = &object.AddComponent<game::RoundedRect>();
  }

  static Vec2 ScreenPointAt(Vec2 local) { return Vec2{540.0f, 960.0f} + local; }

  engine::UIMeshBuilder Build() const {
    engine::UIMeshBuilder builder;
    graphic->PopulateMesh(builder);
    return builder;
  }

  SceneTestContext ctx;
  engine::Canvas* canvas = nullptr;
  engine::RectLayout* layout = nullptr;
  game::RoundedRect* graphic = nullptr;
};

}  // namespace snake::testing_support
