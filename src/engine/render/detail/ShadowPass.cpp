#include "engine/render/detail/ShadowPass.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/MeshPass.h"
#include "engine/render/detail/RenderFrame.h"
#include "engine/scene/Transform.h"

namespace snake::engine {
namespace {
// A map larger than this costs memory and fill time for edges no screen here can tell apart.
constexpr int kLargestMap = 4096;
constexpr int kSmallestMap = 64;
}  // namespace

ShadowPass::~ShadowPass() {
  Release();
}

void ShadowPass::Release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &depth_);
  framebuffer_ = depth_ = 0;
  resolution_ = 0;
}

void ShadowPass::Allocate(int resolution) {
  Release();
  resolution_ = resolution;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  // Sixteen bits are ample across a view's worth of casters, and half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  // Compared on lookup, with the four nearest texels blended: each lookup is already a small filter.
  SetLinearClampSampling();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Release();
}

void ShadowPass::Draw(RenderFrame& frame, const MeshPass& casters, const Camera& camera, const Quat& lightRotation) {
  frame.shadow = {};
  if (!(frame.features & kShaderShadows)) return;
  Shader* shader = frame.shaders.Get("shadow");
  if (!shader) return;

  ShadowView view;
  view.cameraPosition = camera.transform().position();
  view.cameraRotation = camera.transform().rotation();
  view.aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
  view.fieldOfView = camera.VerticalFieldOfView(view.aspect);
  view.nearClip = camera.nearClip;
  view.reach = std::min(frame.light.shadowDistance, camera.farClip);
  view.lightRotation = lightRotation;
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  // No sharper than the screen needs: a texel for about two pixels across the covered view.
  int screenNeeds = kSmallestMap;
  while (screenNeeds * 2 < std::max(frame.width, frame.height)) screenNeeds *= 2;
  view.resolution = std::clamp(std::min(frame.light.shadowResolution, screenNeeds), kSmallestMap,
                               std::min<int>(kLargestMap, maxTexture));
  const ShadowFit fit = FitShadow(view, casters.casterBounds());
  if (!fit.valid) return;

  if (resolution_ != view.resolution || !framebuffer_) Allocate(view.resolution);
  if (!framebuffer_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, resolution_, resolution_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The faces turned away from the light go into the map: a lit face never meets its own depth, so
  // it cannot shadow itself, and the faces that do meet theirs are dark anyway.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 2.0f);
  shader->Use();
  shader->Set("uViewProjection", fit.viewProjection);
  casters.DrawDepth(frame);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);

  frame.shadow = fit;
  frame.shadowTexture = depth_;
}

}  // namespace snake::engine
