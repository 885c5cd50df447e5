#pragma once
// The one way the renderer reaches GL. A desktop build loads it through libepoxy, which serves a
// desktop 3.3 core context and an OpenGL ES 3.0 context alike; a SNAKE_GLES build (phones, and a
// browser's WebGL 2) is compiled against the ES 3.0 headers alone, so a call ES 3.0 lacks does not
// even compile.
//
// WebGL 2 is ES 3.0 with less: no texture swizzle (the shaders read one-channel textures
// themselves, see TextureCache.h), no waiting on a fence with a timeout, and no sharing of one
// buffer between the index and the vertex targets. The renderer keeps to what both allow.

#if SNAKE_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace snake::engine {

// Whether the current context is OpenGL ES; its shaders then take the ES prelude.
bool CurrentGlIsEs();
// GL_VERSION of the current context, e.g. "OpenGL ES 3.0 Mesa 22.3.6".
std::string CurrentGlVersion();
// Whether the current context is a browser's WebGL (its GL_VERSION says so).
bool CurrentGlIsWebGl();
// Whether the current context draws on the processor (Mesa's llvmpipe and softpipe, SwiftShader),
// where every pixel's work is paid for in full: such a GL gets the cheaper choices.
bool CurrentGlIsSoftware();
// The bound 2D texture blends its nearest texels and repeats its edge texels beyond its edges.
void SetLinearClampSampling();

}  // namespace snake::engine
