#pragma once
// Draws a scene with GL 3.3: the sun's shadow map, the sky (or the camera's clear colour), every
// active mesh renderer (renderers that share mesh and material state are drawn as instances of one
// call), particle effects, then the UI over it all. Needs a current GL context (see Window) for its
// whole life.

#include <memory>

#include "engine/graphics/Bitmap.h"

namespace snake::engine {

class Scene;

struct RenderStats {
  int drawCalls = 0;      // every pass's
  int meshDrawCalls = 0;  // the scene's mesh renderers' own
  int meshInstances = 0;  // mesh renderers drawn
  int particles = 0;
  int uiGraphics = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Into the default framebuffer (the window), at services.screen's size: the window keeps that
  // the size of its drawable, and the UI is laid out for it.
  void Render(Scene& scene);
  // Into an offscreen target of services.screen's size, read back; row 0 is the bottom row.
  Bitmap RenderToBitmap(Scene& scene);

  // Samples a pixel of the 3D scene, which smooth its edges; 0 or 1 for none. By default 4, or none
  // on a software rasteriser, where they cost far more than the frame's budget.
  void SetSamples(int samples);
  int samples() const;

  int lastFrameDrawCalls() const;
  const RenderStats& lastFrameStats() const;

  // Frees what the next frame that needs it builds again: GPU meshes, textures, shader programs,
  // the shadow map and the multisampled target (the system asks for memory back). Between frames
  // only.
  void ReleaseCaches();
  struct CachedResources {
    int meshes = 0;
    int textures = 0;
    int shaders = 0;
  };
  CachedResources cachedResources() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace snake::engine
