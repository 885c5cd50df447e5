#pragma once
// Where the 3D scene is drawn when its edges are smoothed by multisampling: colour and depth with
// several samples a pixel, resolved onto the frame's target before the UI is drawn over it (the
// UI's shapes smooth their own edges). Needs a current GL context.

namespace snake::engine {

class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // Binds a target of that size and sample count (at most what the GL offers); false, with the
  // binding left alone, when none can be made here.
  bool Bind(int width, int height, int samples);
  // Resolves the samples onto the framebuffer `target` (0: the window) and leaves it bound.
  void ResolveInto(unsigned target);
  // Frees the target; the next frame that needs one makes it again.
  void Release();

 private:
  void Allocate(int width, int height, int samples);
  bool AllocatePlain();

  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
  // A window's own framebuffer may not share the samples' format, which a resolve needs: it gets
  // them through a plain target of the same format.
  unsigned plainFramebuffer_ = 0;
  unsigned plainColor_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
};

}  // namespace snake::engine
