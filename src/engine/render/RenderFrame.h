#pragma once
// What the passes of one frame share: the GL caches, the target's size, the camera and the light.

#include "common/Color.h"
#include "common/Vec.h"
#include "engine/render/GpuMesh.h"
#include "common/Mat4.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"

namespace engine {

struct LightState {
  Vec3 direction{-0.3f, -0.8f, 0.5f};  // the way the light travels, unit length
  ColorF color{0.6f, 0.6f, 0.6f, 1.0f};  // intensity included
  ColorF ambient{0.5f, 0.5f, 0.52f, 1.0f};
};

struct RenderFrame {
  RenderFrame(ShaderCache& s, TextureCache& t, PrimitiveMeshes& m, RenderStats& r)
      : shaders(s), textures(t), meshes(m), stats(r) {}

  ShaderCache& shaders;
  TextureCache& textures;
  PrimitiveMeshes& meshes;
  RenderStats& stats;
  int width = 0;
  int height = 0;
  bool hasCamera = false;
  Mat4 view;
  Mat4 viewProjection;
  Vec3 cameraPosition;
  LightState light;

  // The uniforms every 3D shader may read.
  void SetCameraAndLight(const Shader& shader) const;
};

}  // namespace engine
