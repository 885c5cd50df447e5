/*
 * Turns a choice of API into SDL's context attributes, then reads back what the driver really
 * gave. SetContextAttributes must run before the window and context are created;
 * ReadCurrentContext needs the new context current, and its parsed version is what Satisfies holds
 * against the choice. GL functions are looked up through SDL at run time, so nothing here links to
 * GL.
 */
#include "engine/platform/detail/GlContext.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace snake::engine {
namespace {
// The few GL names this floor asks for, as the GL registry numbers them.
constexpr unsigned kGlVersion = 0x1F02;
constexpr unsigned kGlMaxViewportDims = 0x0D3A;
constexpr unsigned kGlMaxRenderbufferSize = 0x84E8;
using GetString = const unsigned char* (*)(unsigned);
using GetIntegers = void (*)(unsigned, int*);

// Leaves `at` on the first character not taken. Stopping after four digits keeps `out` within
// 9999, so a long run of digits cannot overflow it.
bool ReadNumber(std::string_view text, std::size_t& at, int& out) {
  const std::size_t start = at;
  out = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 4) {
    out = out * 10 + (text[at] - '0');
    ++at;
  }
  return at > start;
}
}  // namespace

bool ParseGlVersion(std::string_view text, GlVersion& out) {
  GlVersion v;
  constexpr std::string_view kEsPrefix = "OpenGL ES";
  if (text.starts_with(kEsPrefix)) {
    v.es = true;
    text.remove_prefix(kEsPrefix.size());
    // "OpenGL ES-CM 1.1" and the like: the version follows the first blank.
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return false;
    // " 3.0 Mesa" has its blank at 0 and "-CM 1.1" at 3; either way the text now starts at the
    // major number.
    text.remove_prefix(blank + 1);
  }
  std::size_t at = 0;
  if (!ReadNumber(text, at, v.major) || at >= text.size() || text[at] != '.') return false;
  ++at;
  if (!ReadNumber(text, at, v.minor)) return false;
  out = v;
  return true;
}

bool Satisfies(const GlVersion& version, GlApi api) {
  // 3.3 becomes 33 and 4.1 becomes 41, so one comparison covers both parts.
  const int number = version.major * 10 + version.minor;
  if (api == GlApi::Es3) return version.es && number >= 30;
  return !version.es && number >= 33;
}

void SetContextAttributes(GlApi api, int samples) {
  if (api == GlApi::Es3) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL keeps attributes between attempts: without this reset, ES tried after Core would inherit
    // the forward-compatible flag.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

GlContextFacts ReadCurrentContext() {
  GlContextFacts facts;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto getIntegers = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
  if (!getString || !getIntegers) return facts;
  if (const unsigned char* text = getString(kGlVersion)) facts.versionText = reinterpret_cast<const char*>(text);
  // On failure the version stays 0.0, which Satisfies refuses for either API.
  ParseGlVersion(facts.versionText, facts.version);
  int viewport[2] = {0, 0};
  int renderbuffer = 0;
  getIntegers(kGlMaxViewportDims, viewport);
  getIntegers(kGlMaxRenderbufferSize, &renderbuffer);
  // A limit left at 0 makes this 0, which BoundedDrawable takes as no limit from the GL.
  facts.maxPictureSide = std::max(0, std::min({viewport[0], viewport[1], renderbuffer}));
  return facts;
}

}  // namespace snake::engine
