#include "engine/render/detail/SkyPass.h"

#include "engine/graphics/SkyRenderer.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/RenderFrame.h"
#include "engine/render/detail/Shader.h"

namespace snake::engine {
namespace {

struct Sky {
  const SkyRenderer* renderer = nullptr;
  const Shader* shader = nullptr;
};

Sky FirstSky(RenderFrame& frame, const std::vector<SkyRenderer*>& skies) {
  for (const SkyRenderer* sky : skies) {
    if (!sky->material) continue;
    if (const Shader* shader = frame.shaders.Get(sky->material->shader())) return {sky, shader};
  }
  return {};
}

void ClearGlErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// The colour buffer the bound framebuffer draws into, as glGetFramebufferAttachmentParameteriv
// names it.
GLenum DrawnAttachment(unsigned target) {
  if (target != 0) return GL_COLOR_ATTACHMENT0;
#if SNAKE_GLES
  return GL_BACK;
#else
  if (CurrentGlIsEs()) return GL_BACK;
  GLint buffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER0, &buffer);
  if (buffer == GL_BACK) return GL_BACK_LEFT;
  if (buffer == GL_FRONT) return GL_FRONT_LEFT;
  return static_cast<GLenum>(buffer);
#endif
}

// Whether writes to an sRGB-encoded buffer are stored unconverted: on desktop GL while
// GL_FRAMEBUFFER_SRGB is off (which it always is here); ES converts shaders and copies, each its
// own way.
bool WritesSrgbUnconverted() {
#if SNAKE_GLES
  return false;
#else
  return !CurrentGlIsEs() && !glIsEnabled(GL_FRAMEBUFFER_SRGB);
#endif
}

// Whether the bound target holds one sample of 8-bit linear colour a pixel: then a copy of an RGBA8
// picture puts exactly the bytes the sky's shader would have written.
bool PlainEightBitTarget(unsigned target) {
  ClearGlErrors();
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  if (sampleBuffers != 0) return false;
  const GLenum attachment = DrawnAttachment(target);
  const auto parameter = [attachment](GLenum name) {
    GLint value = -1;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, name, &value);
    return value;
  };
  if (parameter(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE) return false;
  const bool eightBits = parameter(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                         parameter(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                         parameter(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
  const GLint alpha = parameter(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
  // A window's buffer may call itself sRGB and still take shaders' and copies' bytes as they are.
  const GLint encoding = parameter(GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING);
  const bool unconverted = encoding == GL_LINEAR || (encoding == GL_SRGB && WritesSrgbUnconverted());
  const bool plain = parameter(GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) == GL_UNSIGNED_NORMALIZED && unconverted;
  return glGetError() == GL_NO_ERROR && eightBits && (alpha == 0 || alpha == 8) && plain;
}

}  // namespace

SkyPass::SkyPass() {
  glGenVertexArrays(1, &emptyVao_);
}

SkyPass::~SkyPass() {
  Release();
  glDeleteVertexArrays(1, &emptyVao_);
}

void SkyPass::Release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &picture_);
  framebuffer_ = picture_ = 0;
  drawn_ = {};
  pictureValid_ = false;
  checked_ = false;
}

void SkyPass::DrawSky(const RenderFrame& frame, const SkyRenderer& sky, const Shader& shader) const {
  shader.Use();
  shader.SetMaterialProperties(*sky.material);
  shader.Set("uScreenHeight", static_cast<float>(frame.height));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++frame.stats.drawCalls;
}

bool SkyPass::Copyable(unsigned target, int width, int height) {
  if (checked_ && checkedTarget_ == target && checkedWidth_ == width && checkedHeight_ == height) return copyable_;
  checked_ = true;
  checkedTarget_ = target;
  checkedWidth_ = width;
  checkedHeight_ = height;
  copyable_ = PlainEightBitTarget(target);
  return copyable_;
}

bool SkyPass::Allocate(int width, int height) {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &picture_);
  pictureValid_ = false;
  ClearGlErrors();
  glGenTextures(1, &picture_);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
  // A driver out of memory may leave the storage empty and still call the target complete.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &picture_);
    framebuffer_ = picture_ = 0;
    return false;
  }
  return true;
}

bool SkyPass::PaintBackground(RenderFrame& frame, const std::vector<SkyRenderer*>& skies, ColorF clear,
                              unsigned target) {
  const Sky sky = FirstSky(frame, skies);
  if (!sky.renderer) return false;
  // The first frame draws it behind the scene: the driver makes its copying code the first time
  // it copies (a software rasteriser compiles it, several times the whole first frame's drawing),
  // and the first frame is not kept waiting for it; the second frame starts the copies.
  if (!pastFirstFrame_) {
    pastFirstFrame_ = true;
    return false;
  }
  const int width = frame.width;
  const int height = frame.height;
  const bool firstCopy = !checked_ || checkedTarget_ != target || checkedWidth_ != width || checkedHeight_ != height;
  if (!Copyable(target, width, height)) return false;

  const bool sameSky = pictureValid_ && drawn_.shader == sky.shader && drawn_.width == width &&
                       drawn_.height == height && drawn_.clear == clear &&
                       drawn_.colors == sky.renderer->material->colors() &&
                       drawn_.floats == sky.renderer->material->floats();
  if (!sameSky) {
    if ((!framebuffer_ || drawn_.width != width || drawn_.height != height) && !Allocate(width, height)) {
      glBindFramebuffer(GL_FRAMEBUFFER, target);
      copyable_ = false;
      return false;
    }
    // Drawn as it would be behind the scene: over the clear colour, on the same pixel grid.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    DrawSky(frame, *sky.renderer, *sky.shader);
    drawn_ = {sky.shader, sky.renderer->material->colors(), sky.renderer->material->floats(), clear, width, height};
    pictureValid_ = true;
  }

  if (firstCopy) ClearGlErrors();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  // A target that refuses the copy is told once, on its first frame, and painted the other way.
  if (firstCopy && glGetError() != GL_NO_ERROR) {
    copyable_ = false;
    return false;
  }
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

void SkyPass::DrawBehind(RenderFrame& frame, const std::vector<SkyRenderer*>& skies) {
  const Sky sky = FirstSky(frame, skies);
  if (!sky.renderer) return;
  // On the far plane, after the opaque scene: the sky's pixels behind it are never shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  DrawSky(frame, *sky.renderer, *sky.shader);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

}  // namespace snake::engine
