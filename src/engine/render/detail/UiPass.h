#pragma once
// Draws the UI over the 3D scene: every active, enabled graphic under an active canvas, canvases
// by sort order, then in depth-first hierarchy order (later on top). Each graphic's mesh goes to
// its material's shader (the "UIDefault" material when it names none) with:
//   attributes 0 aPosition, 1 aColor (normalized bytes), 2..5 aUv0..aUv3, 6 aNormal, 7 aTangent;
//   uLocalToClip (the graphic's local layout units to clip space; vertex z is left to the shader
//   as data and never moves the vertex), uPixelsPerUnit, _MainTex on unit 0 (white when the
//   graphic has no texture), uHasTexture, and the material's colour and float properties.
// Straight alpha blending, no depth test.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "common/Mat4.h"
#include "common/RectF.h"

namespace snake::engine {

class Graphic;
class Scene;
struct RenderFrame;

class UiPass {
 public:
  // A graphic's mesh of more vertices is not drawn (reported as an authoring fault): the longest
  // label text is a sixteenth of it.
  static constexpr int kMaxMeshVertices = 1 << 18;

  UiPass();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  void Draw(Scene& scene, RenderFrame& frame);

  // Local layout units of the graphic to clip space for a screen of services.screen's size, and
  // the screen pixels one local unit spans there.
  static Mat4 LocalToClip(const Graphic& graphic, float& pixelsPerUnit);

 private:
  // The rectangle each graphic's mesh was last built for: a new one (a resized screen, a layout
  // moved by code) asks for a rebuild, as the mesh is made in the rectangle's units.
  std::unordered_map<const Graphic*, RectF> builtRects_;
  std::vector<Graphic*> drawList_;  // this frame's, kept so a frame allocates nothing
  unsigned vao_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  // The largest uploads the GL has taken; a larger one is checked for running out of memory.
  std::size_t vertexBytes_ = 0;
  std::size_t indexBytes_ = 0;
};

}  // namespace snake::engine
