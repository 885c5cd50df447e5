/*
 * Answers questions about the current GL context, mostly from the strings it reports, and sets the
 * sampling of whichever 2D texture is bound. Nothing is remembered between calls, so each answer
 * belongs to the context current at that moment.
 */
#include "engine/render/detail/Gl.h"

namespace snake::engine {

bool CurrentGlIsEs() {
#if SNAKE_GLES
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}

std::string CurrentGlVersion() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return text ? text : "";
}

bool CurrentGlIsWebGl() {
  return CurrentGlVersion().find("WebGL") != std::string::npos;
}

bool CurrentGlIsSoftware() {
  // WebGL says "WebKit WebGL" or the like for GL_RENDERER; the debug renderer info has the truth.
  constexpr GLenum kUnmaskedRendererWebGl = 0x9246;
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string renderer = text ? text : "";
  if (CurrentGlIsWebGl()) {
    if (const auto* unmasked = reinterpret_cast<const char*>(glGetString(kUnmaskedRendererWebGl))) renderer += unmasked;
    // A context that does not know the enum returns null and records an error. Draining the queue
    // keeps that error from surfacing at some later, unrelated check.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  // A WebGL context's unmasked name was appended above, so one search covers both strings.
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

void SetLinearClampSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace snake::engine
