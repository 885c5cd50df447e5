#pragma once
// What Window needs to know of a GL context, read through SDL alone (no GL loader in this floor):
// the attributes that ask for each API, and the version and limits of the context made.

#include <string>
#include <string_view>

#include "engine/platform/Window.h"

namespace snake::engine {

struct GlVersion {
  bool es = false;
  int major = 0;
  int minor = 0;
};

// Reads GL_VERSION text: "3.3 (Core Profile) Mesa 22.3.6", "OpenGL ES 3.0 Mesa 22.3.6". False
// when it names no version.
bool ParseGlVersion(std::string_view text, GlVersion& out);
// Desktop 3.3 or later for Core, ES 3.0 or later for Es3.
bool Satisfies(const GlVersion& version, GlApi api);

// The SDL attributes of a context of that API (Core or Es3) with that many samples.
void SetContextAttributes(GlApi api, int samples);

struct GlContextFacts {
  std::string versionText;
  GlVersion version;
  int maxPictureSide = 0;  // the smaller of the renderbuffer and viewport limits
};
// Of the current context.
GlContextFacts ReadCurrentContext();

}  // namespace snake::engine
