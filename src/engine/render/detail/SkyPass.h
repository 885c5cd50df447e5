#pragma once
// Paints the sky: the first sky renderer whose material has a shader that builds. Its picture
// depends on nothing but its material, the target's size and the clear colour under it, so on a
// plain target it is drawn once into a picture of its own and copied in as each frame's background,
// in place of the colour clear, until one of those changes; the opaque scene then draws over it.
// A software rasteriser copies a screen in a fifth of the time it takes to shade the sky's pixels
// every frame. A multisampled target, or one whose pixels are not 8 bits a channel (where the copy
// could round apart from the shader), gets the sky drawn behind the opaque scene instead, where the
// depth buffer is still at the far plane, and so does the first frame, which does not wait for the
// driver to make its copying code. Either way every pixel comes out the same. Needs a current GL
// context.

#include <map>
#include <string>
#include <vector>

#include "common/Color.h"

namespace snake::engine {

class Shader;
class SkyRenderer;
struct RenderFrame;

class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  // Before the opaque scene, with `target` bound and the clear colour set: paints the sky over the
  // whole target and clears its depth, and says so; false when it did not (no sky, or a target it
  // cannot copy into), and the caller clears and calls DrawBehind after the opaque scene.
  bool PaintBackground(RenderFrame& frame, const std::vector<SkyRenderer*>& skies, ColorF clear, unsigned target);
  // After the opaque scene: the sky where nothing was drawn.
  void DrawBehind(RenderFrame& frame, const std::vector<SkyRenderer*>& skies);
  // Frees the kept picture; the next frame draws it again.
  void Release();

 private:
  // What the kept picture was drawn from.
  struct Drawn {
    const Shader* shader = nullptr;
    std::map<std::string, ColorF, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    ColorF clear;
    int width = 0;
    int height = 0;
  };
  void DrawSky(const RenderFrame& frame, const SkyRenderer& sky, const Shader& shader) const;
  bool Copyable(unsigned target, int width, int height);
  bool Allocate(int width, int height);

  unsigned emptyVao_ = 0;  // core profile draws need a bound array, even with no attributes
  bool pastFirstFrame_ = false;
  unsigned framebuffer_ = 0;
  unsigned picture_ = 0;
  Drawn drawn_;
  bool pictureValid_ = false;
  // The last target asked about, and whether the picture may be copied into it.
  unsigned checkedTarget_ = 0;
  int checkedWidth_ = 0;
  int checkedHeight_ = 0;
  bool checked_ = false;
  bool copyable_ = false;
};

}  // namespace snake::engine
