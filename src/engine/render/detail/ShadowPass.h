#pragma once
// The sun's shadow map: the depth of every opaque renderer as the light sees it, over the part of
// the camera's view where shadows can fall (see ShadowFit). The lit shader compares against it.
// Needs a current GL context.

namespace snake {
struct Quat;
}

namespace snake::engine {

class Camera;
class MeshPass;
struct RenderFrame;

class ShadowPass {
 public:
  ShadowPass() = default;
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  // Fits the light's view and draws the casters into the map; afterwards frame.shadow says whether
  // there is a map to look up this frame. Leaves the map's framebuffer bound.
  void Draw(RenderFrame& frame, const MeshPass& casters, const Camera& camera, const Quat& lightRotation);
  // Frees the map; the next frame that needs one makes it again.
  void Release();

 private:
  void Allocate(int resolution);

  unsigned framebuffer_ = 0;
  unsigned depth_ = 0;
  int resolution_ = 0;
};

}  // namespace snake::engine
