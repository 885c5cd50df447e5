#pragma once
// What the passes of one frame share: the GL caches, the target's size, the camera, the light and
// its shadow map, and the sky the haze fades into.

#include "common/Color.h"
#include "common/Mat4.h"
#include "common/Quat.h"
#include "common/Vec.h"
#include "engine/graphics/ShadowFit.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/GpuMesh.h"
#include "engine/render/detail/Shader.h"
#include "engine/render/detail/TextureCache.h"

namespace snake::engine {

struct LightState {
  Vec3 direction{-0.3f, -0.8f, 0.5f};    // the way the light travels, unit length
  Quat rotation;                         // turns +Z onto direction
  ColorF color{0.6f, 0.6f, 0.6f, 1.0f};  // intensity included
  ColorF skyAmbient{0.5f, 0.5f, 0.52f, 1.0f};
  ColorF groundAmbient{0.5f, 0.5f, 0.52f, 1.0f};
  bool shadows = false;
  float shadowStrength = 1.0f;
  float shadowDistance = 40.0f;
  int shadowResolution = 2048;
};

// The sky's three colours, bottom to top of the screen, and how far the haze fades into them.
struct HazeState {
  ColorF top;
  ColorF middle;
  ColorF bottom;
  float start = 0.0f;
  float end = 0.0f;
  float amount = 0.0f;  // 0: no haze
};

struct RenderFrame {
  // Texture units the 3D shaders find their maps on.
  static constexpr int kMainTextureUnit = 0;
  static constexpr int kShadowMapUnit = 1;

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
  HazeState haze;
  // What the 3D shaders are built with this frame (ShaderFeature): shadows when the light casts
  // them, haze when the camera has some. Materials add their own.
  unsigned features = 0;
  ShadowFit shadow;            // valid once the shadow pass has drawn this frame's map
  unsigned shadowTexture = 0;  // bound on kShadowMapUnit while shadow.valid

  // The uniforms every 3D shader may read.
  void SetCameraAndLight(const Shader& shader) const;
};

}  // namespace snake::engine
