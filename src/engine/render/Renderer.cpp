#include "engine/render/Renderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshPass.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneContents.h"
#include "engine/graphics/SkyRenderer.h"
#include "engine/render/UiPass.h"
#include "engine/scene/Scene.h"

namespace engine {

void RenderFrame::SetCameraAndLight(const Shader& shader) const {
  shader.Set("uViewProjection", viewProjection);
  shader.Set("uCameraPosition", cameraPosition);
  shader.Set("uLightDirection", light.direction);
  shader.Set("uLightColor", light.color);
  shader.Set("uAmbientColor", light.ambient);
}

namespace {

// A multisampled colour and depth target, resolved into a plain one for reading back.
class OffscreenTarget {
 public:
  ~OffscreenTarget() { Release(); }

  void Bind(int width, int height) {
    if (width != width_ || height != height_) Create(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msaaFbo_ : resolveFbo_);
  }

  Bitmap Resolve() {
    if (samples_ > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
      glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    Bitmap bitmap;
    bitmap.width = width_;
    bitmap.height = height_;
    bitmap.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return bitmap;
  }

 private:
  void Create(int width, int height) {
    Release();
    width_ = width;
    height_ = height;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
      throw std::runtime_error("render: " + std::to_string(width) + "x" + std::to_string(height) +
                               " is larger than this GL can render offscreen (" + std::to_string(maxSize) + " a side)");
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Smoothed edges cost four times the memory; a very large picture goes without.
    constexpr long long kMultisampledPixels = 4096ll * 4096ll;
    const bool large = static_cast<long long>(width) * height > kMultisampledPixels;
    samples_ = large ? 0 : std::min(4, static_cast<int>(maxSamples));

    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    if (samples_ > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
      glGenFramebuffers(1, &msaaFbo_);
      glGenRenderbuffers(1, &msaaColor_);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
      glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Release();
      throw std::runtime_error("render: cannot make an offscreen target of " + std::to_string(width) + "x" +
                               std::to_string(height));
    }
  }

  void Release() {
    const GLuint fbos[] = {msaaFbo_, resolveFbo_};
    const GLuint buffers[] = {msaaColor_, resolveColor_, depth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, buffers);
    msaaFbo_ = resolveFbo_ = msaaColor_ = resolveColor_ = depth_ = 0;
    width_ = height_ = 0;
  }

  GLuint msaaFbo_ = 0;
  GLuint resolveFbo_ = 0;
  GLuint msaaColor_ = 0;
  GLuint resolveColor_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
};

LightState SceneLight(const SceneContents& contents) {
  LightState light;
  if (contents.lights.empty()) {
    light.direction = light.direction.Normalized();
    return light;
  }
  const DirectionalLight& sun = *contents.lights.front();
  const Vec3 forward = sun.transform().forward();
  light.direction = forward.SquaredLength() > 0.0f ? forward.Normalized() : Vec3{0, -1, 0};
  light.color = {sun.color.r * sun.intensity, sun.color.g * sun.intensity, sun.color.b * sun.intensity, 1.0f};
  light.ambient = sun.ambientColor;
  return light;
}

}  // namespace

struct Renderer::Impl {
  ShaderCache shaders;
  TextureCache textures;
  PrimitiveMeshes meshes;
  SceneContents contents;
  MeshPass meshPass;
  ParticlePass particlePass;
  UiPass uiPass;
  OffscreenTarget offscreen;
  RenderStats stats;
  GLuint emptyVao = 0;  // core profile draws need a bound array, even with no attributes

  Impl() { glGenVertexArrays(1, &emptyVao); }
  ~Impl() { glDeleteVertexArrays(1, &emptyVao); }

  void DrawSky(const RenderFrame& frame) {
    for (SkyRenderer* sky : contents.skies) {
      if (!sky->material) continue;
      Shader* shader = shaders.Get(sky->material->shader());
      if (!shader) continue;
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      shader->Use();
      shader->SetMaterialProperties(*sky->material);
      shader->Set("uScreenHeight", static_cast<float>(frame.height));
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindVertexArray(0);
      glDepthMask(GL_TRUE);
      ++stats.drawCalls;
      return;  // one sky
    }
  }

  void Draw(Scene& scene, int width, int height) {
    stats = {};
    contents.Collect(scene);
    RenderFrame frame{shaders, textures, meshes, stats};
    frame.width = std::max(width, 1);
    frame.height = std::max(height, 1);
    frame.light = SceneLight(contents);
    if (const Camera* camera = contents.MainCamera()) {
      frame.hasCamera = true;
      frame.view = camera->ViewMatrix();
      frame.viewProjection =
          camera->ProjectionMatrix(static_cast<float>(frame.width) / static_cast<float>(frame.height)) * frame.view;
      frame.cameraPosition = camera->transform().position();
    }

    glViewport(0, 0, frame.width, frame.height);
    // Front faces wind clockwise on screen: the view keeps the world's handedness (see Mat4::View).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Colour blends with straight alpha; the target's alpha stays opaque for screenshots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ColorF clear = contents.MainCamera() ? contents.MainCamera()->clearColor : ColorF::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    DrawSky(frame);
    if (frame.hasCamera) {
      meshPass.Build(contents.meshRenderers, frame);
      meshPass.DrawOpaque(frame);
      particlePass.Build(contents.particleEffects);
      particlePass.Draw(frame);
      meshPass.DrawTranslucent(frame);
    }
    uiPass.Draw(scene, frame);
    textures.Collect();
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::Render(Scene& scene, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  impl_->Draw(scene, width, height);
}

Bitmap Renderer::RenderToBitmap(Scene& scene, int width, int height) {
  impl_->offscreen.Bind(std::max(width, 1), std::max(height, 1));
  impl_->Draw(scene, width, height);
  return impl_->offscreen.Resolve();
}

void Renderer::ReleaseCaches() {
  impl_->meshes.Clear();
  impl_->textures.Clear();
  impl_->shaders.Clear();
}

Renderer::CachedResources Renderer::cachedResources() const {
  return {impl_->meshes.count(), impl_->textures.count(), impl_->shaders.count()};
}

int Renderer::lastFrameDrawCalls() const { return impl_->stats.drawCalls; }
const RenderStats& Renderer::lastFrameStats() const { return impl_->stats; }

}  // namespace engine
