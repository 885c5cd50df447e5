/*
 * Keeps one multisampled colour and depth framebuffer, reused from call to call and rebuilt when
 * the size or sample count asked for changes. Bind makes it if needed and binds it; after drawing,
 * ResolveInto copies its colour to the final framebuffer. A zero framebuffer_ means there is no
 * target, which is how a failed Allocate reports back to Bind. ResolveInto takes its size and
 * source from the last Bind, so it belongs after one that returned true.
 */
#include "engine/render/detail/MultisampleTarget.h"

#include <algorithm>

#include "engine/render/detail/Gl.h"

namespace snake::engine {

MultisampleTarget::~MultisampleTarget() {
  Release();
}

// The glDelete calls skip zero names, so this also works before anything was made or after a
// failed Allocate. Zeroing the fields makes the next Bind allocate again.
void MultisampleTarget::Release() {
  const GLuint framebuffers[] = {framebuffer_, plainFramebuffer_};
  const GLuint renderbuffers[] = {color_, depth_, plainColor_};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  framebuffer_ = color_ = depth_ = plainFramebuffer_ = plainColor_ = 0;
  width_ = height_ = samples_ = 0;
}

void MultisampleTarget::Allocate(int width, int height, int samples) {
  Release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Release();
}

bool MultisampleTarget::AllocatePlain() {
  glGenRenderbuffers(1, &plainColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, plainColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenFramebuffers(1, &plainFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, plainFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, plainColor_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool MultisampleTarget::Bind(int width, int height, int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Clamped before the comparison with samples_, so asking for 8 where the GL offers 4 allocates
  // once at 4 rather than on each call.
  samples = std::min(samples, static_cast<int>(most));
  // Allocate changes the framebuffer binding, so the old one is read first and can be put back on
  // failure.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  if (samples < 2) return false;
  if (!framebuffer_ || width != width_ || height != height_ || samples != samples_) Allocate(width, height, samples);
  if (!framebuffer_) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void MultisampleTarget::ResolveInto(unsigned target) {
  // Only the window takes the detour; if the plain target cannot be made, the samples are blitted
  // straight to the window.
  const bool throughPlain = target == 0 && (plainFramebuffer_ || AllocatePlain());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, throughPlain ? plainFramebuffer_ : target);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (throughPlain) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, plainFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace snake::engine
