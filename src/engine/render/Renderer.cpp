#include "engine/render/Renderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/SkyRenderer.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/MeshPass.h"
#include "engine/render/detail/MultisampleTarget.h"
#include "engine/render/detail/ParticlePass.h"
#include "engine/render/detail/RenderFrame.h"
#include "engine/render/detail/SceneContents.h"
#include "engine/render/detail/ShadowPass.h"
#include "engine/render/detail/SkyPass.h"
#include "engine/render/detail/UiPass.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

namespace snake::engine {

void RenderFrame::SetCameraAndLight(const Shader& shader) const {
  shader.Set("uViewProjection", viewProjection);
  shader.Set("uCameraPosition", cameraPosition);
  shader.Set("uLightDirection", light.direction);
  shader.Set("uLightColor", light.color);
  shader.Set("uSkyAmbient", light.skyAmbient);
  shader.Set("uGroundAmbient", light.groundAmbient);
  // Always on its own unit, shadows or not: two samplers of different kinds on one unit make a
  // draw fail on strict drivers.
  shader.Set("uShadowMap", kShadowMapUnit);
  if (!shadow.valid) {
    // No map this frame (nothing in view casts): every point looks it up outside the map, where
    // the sun is not blocked.
    Mat4 outside = Mat4::Scaling({0.0f, 0.0f, 0.0f});
    outside.At(0, 3) = outside.At(1, 3) = outside.At(2, 3) = -1.0f;
    shader.Set("uShadowMatrix", outside);
  } else {
    // Clip space [-1, 1] to the map's texture coordinates and depth [0, 1].
    Mat4 toTexture = Mat4::Scaling({0.5f, 0.5f, 0.5f});
    toTexture.At(0, 3) = toTexture.At(1, 3) = toTexture.At(2, 3) = 0.5f;
    shader.Set("uShadowMatrix", toTexture * shadow.viewProjection);
    shader.Set("uShadowStrength", light.shadowStrength);
    // Surfaces look up their shadow a little off themselves, along their normal, so that a texel
    // slanting across a surface never shadows the surface it was drawn from.
    shader.Set("uShadowNormalOffset", 1.5f * shadow.texelSize);
  }
  shader.Set("uHazeTop", haze.top);
  shader.Set("uHazeMiddle", haze.middle);
  shader.Set("uHazeBottom", haze.bottom);
  shader.Set("uHazeStart", haze.start);
  shader.Set("uHazeEnd", haze.end);
  shader.Set("uHazeAmount", haze.amount);
  shader.Set("uScreenHeight", static_cast<float>(height));
}

namespace {

// A colour and depth target for reading frames back.
class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget() { Release(); }
  // It owns GL objects, which a copy would free a second time.
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  unsigned Bind(int width, int height) {
    if (width != width_ || height != height_ || !fbo_) Create(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return fbo_;
  }

  Bitmap Read() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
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
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
      throw std::runtime_error("render: " + std::to_string(width) + "x" + std::to_string(height) +
                               " is larger than this GL can render offscreen (" + std::to_string(maxSize) + " a side)");
    }
    width_ = width;
    height_ = height;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A driver out of memory may leave the storage empty and still call the target complete.
    if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() == GL_OUT_OF_MEMORY) {
      Release();
      throw std::runtime_error("render: cannot make an offscreen target of " + std::to_string(width) + "x" +
                               std::to_string(height));
    }
  }

  void Release() {
    const GLuint buffers[] = {color_, depth_};
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(2, buffers);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
  }

  GLuint fbo_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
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
  light.rotation = sun.transform().rotation();
  light.color = {sun.color.r * sun.intensity, sun.color.g * sun.intensity, sun.color.b * sun.intensity, 1.0f};
  light.skyAmbient = sun.ambientColor;
  light.groundAmbient = sun.groundColor;
  light.shadows = sun.shadows;
  light.shadowStrength = std::clamp(sun.shadowStrength, 0.0f, 1.0f);
  light.shadowDistance = sun.shadowDistance;
  light.shadowResolution = sun.shadowResolution;
  return light;
}

// The haze fades into the sky's colours where the sky would show; without a sky, into the clear
// colour the camera paints.
HazeState SceneHaze(const SceneContents& contents, const Camera& camera) {
  HazeState haze;
  haze.top = haze.middle = haze.bottom = camera.clearColor;
  for (const SkyRenderer* sky : contents.skies) {
    if (!sky->material) continue;
    haze.top = sky->material->GetColor(SkyRenderer::kTopColor);
    haze.middle = sky->material->GetColor(SkyRenderer::kMiddleColor);
    haze.bottom = sky->material->GetColor(SkyRenderer::kBottomColor);
    break;
  }
  haze.start = camera.hazeStart;
  haze.end = std::max(camera.hazeEnd, camera.hazeStart + 1e-3f);
  haze.amount = std::clamp(camera.hazeAmount, 0.0f, 1.0f);
  return haze;
}

}  // namespace

struct Renderer::Impl {
  ShaderCache shaders;
  TextureCache textures;
  PrimitiveMeshes meshes;
  SceneContents contents;
  MeshPass meshPass;
  ShadowPass shadowPass;
  ParticlePass particlePass;
  MultisampleTarget multisample;
  SkyPass skyPass;
  UiPass uiPass;
  OffscreenTarget offscreen;
  // Multisampling costs a software rasteriser two and a half times the frame; a GPU, next to
  // nothing.
  int samples = CurrentGlIsSoftware() ? 0 : 4;
  RenderStats stats;
  GLsync lastFrameDone = nullptr;
  // A browser paces the frames itself and refuses a wait on the GL with a timeout: no fence there.
  const bool fencesFrames = !CurrentGlIsWebGl();

  ~Impl() {
    if (lastFrameDone) glDeleteSync(lastFrameDone);
  }

  // At most one frame in flight. Nothing else makes a window's frames wait for the GL: a software
  // rasteriser would take frame after frame into its queue (about 2 MB each) and draw them late,
  // and a GPU driver may queue several frames of input lag.
  void WaitForLastFrame() {
    if (!lastFrameDone) return;
    glClientWaitSync(lastFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    glDeleteSync(lastFrameDone);
    lastFrameDone = nullptr;
  }
  void MarkFrameEnd() {
    if (fencesFrames) lastFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
  }
  static constexpr GLuint64 kFrameWaitNanoseconds = 1'000'000'000;  // a hung driver does not hang the game

  void Draw(Scene& scene, unsigned target) {
    stats = {};
    contents.Collect(scene);
    RenderFrame frame{shaders, textures, meshes, stats};
    frame.width = std::max(services.screen.width, 1);
    frame.height = std::max(services.screen.height, 1);
    frame.light = SceneLight(contents);
    // Front faces wind clockwise on screen: every view keeps the world's handedness (see Mat4::View).
    glFrontFace(GL_CW);
    const Camera* camera = contents.MainCamera();
    if (camera) {
      frame.hasCamera = true;
      frame.view = camera->ViewMatrix();
      frame.viewProjection =
          camera->ProjectionMatrix(static_cast<float>(frame.width) / static_cast<float>(frame.height)) * frame.view;
      frame.cameraPosition = camera->transform().position();
      frame.haze = SceneHaze(contents, *camera);
      if (!contents.lights.empty() && frame.light.shadows && frame.light.shadowStrength > 0.0f) {
        frame.features |= kShaderShadows;
      }
      if (frame.haze.amount > 0.0f) frame.features |= kShaderHaze;
      meshPass.Build(contents.meshRenderers, frame);
      if (!contents.lights.empty()) shadowPass.Draw(frame, meshPass, *camera, frame.light.rotation);
    }
    glActiveTexture(GL_TEXTURE0 + RenderFrame::kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, frame.shadow.valid ? frame.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);

    // A very large picture goes without: its samples would cost four times its memory.
    constexpr long long kMultisampledPixels = 4096ll * 4096ll;
    const bool multisampled = static_cast<long long>(frame.width) * frame.height <= kMultisampledPixels &&
                              multisample.Bind(frame.width, frame.height, samples);
    if (!multisampled) glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, frame.width, frame.height);
    glCullFace(GL_BACK);
    // Colour blends with straight alpha; the target's alpha stays opaque for screenshots.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const ColorF clear = camera ? camera->clearColor : ColorF::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    // On a plain target the sky is copied in as the background; else it goes behind the scene.
    const bool skyPainted = !multisampled && skyPass.PaintBackground(frame, contents.skies, clear, target);
    if (!skyPainted) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (frame.hasCamera) meshPass.DrawOpaque(frame);
    if (!skyPainted) skyPass.DrawBehind(frame, contents.skies);
    if (frame.hasCamera) {
      particlePass.Build(contents.particleEffects);
      particlePass.Draw(frame);
      meshPass.DrawTranslucent(frame);
    }
    if (multisampled) multisample.ResolveInto(target);
    uiPass.Draw(scene, frame);
    textures.Collect();
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::Render(Scene& scene) {
  impl_->WaitForLastFrame();
  impl_->Draw(scene, 0);
  impl_->MarkFrameEnd();
}

Bitmap Renderer::RenderToBitmap(Scene& scene) {
  const unsigned target =
      impl_->offscreen.Bind(std::max(services.screen.width, 1), std::max(services.screen.height, 1));
  impl_->Draw(scene, target);
  return impl_->offscreen.Read();
}

void Renderer::ReleaseCaches() {
  impl_->meshes.Clear();
  impl_->textures.Clear();
  impl_->shaders.Clear();
  impl_->shadowPass.Release();
  impl_->multisample.Release();
  impl_->skyPass.Release();
}

Renderer::CachedResources Renderer::cachedResources() const {
  return {impl_->meshes.count(), impl_->textures.count(), impl_->shaders.count()};
}

void Renderer::SetSamples(int samples) {
  impl_->samples = samples;
}
int Renderer::samples() const {
  return impl_->samples;
}

int Renderer::lastFrameDrawCalls() const {
  return impl_->stats.drawCalls;
}
const RenderStats& Renderer::lastFrameStats() const {
  return impl_->stats;
}

}  // namespace snake::engine
