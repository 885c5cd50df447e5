/*
 * Small helpers for the current GL context that cache nothing, so an answer follows whichever
 * context is current at the call.
 */
#include "engine/render/Gl.h"

namespace engine {

bool CurrentGlIsEs() {
#if SNAKE_GLES
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}

std::string CurrentGlVersion() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString gives null on an error, and a std::string must not be built from null.
  return text ? text : "";
}

bool CurrentGlIsSoftware() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = text ? text : "";
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    // A substring match, since drivers put further details around the name.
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

}  // namespace engine
