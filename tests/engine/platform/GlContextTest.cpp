/*
 * Checks the reading of GL version strings and the opening of a real offscreen window for each
 * GlApi. The first test runs texts through ParseGlVersion and then Satisfies; the second opens a
 * window per choice and reads the version string it reports with that same parser. The machine has
 * to offer both desktop GL and GL ES for the second test to pass.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Window.h"
#include "engine/platform/detail/GlContext.h"

using namespace snake;

namespace {
using engine::GlApi;
using engine::GlVersion;

struct VersionCase {
  const char* text;
  bool parses;
  GlVersion version;
  bool core;  // good enough for GlApi::Core
  bool es3;   // ... for GlApi::Es3
};

TEST(GlContext, VersionTextsAreReadAndMeasuredAgainstEachApi) {
  // Core needs 3.3, so 3.2 falls short, and an ES text does not count for Core; Es3 likewise turns
  // down ES 2.0 and the desktop versions.
  const VersionCase cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", true, {false, 4, 5}, true, false},
      {"3.3 (Core Profile) Mesa 22.3.6", true, {false, 3, 3}, true, false},
      {"3.2.0 NVIDIA 535.54", true, {false, 3, 2}, false, false},
      {"OpenGL ES 3.0 Mesa 22.3.6", true, {true, 3, 0}, false, true},
      {"OpenGL ES 3.2 v1.r32p1", true, {true, 3, 2}, false, true},
      {"OpenGL ES 2.0 Mesa 22.3.6", true, {true, 2, 0}, false, false},
      {"OpenGL ES-CM 1.1 Mesa", true, {true, 1, 1}, false, false},
      {"", false, {}, false, false},
      {"OpenGL ES", false, {}, false, false},
      {"four point five", false, {}, false, false},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.text);
    GlVersion v;
    EXPECT_EQ(engine::ParseGlVersion(c.text, v), c.parses);
    if (c.parses) {
      EXPECT_EQ(v.es, c.version.es);
      EXPECT_EQ(v.major, c.version.major);
      EXPECT_EQ(v.minor, c.version.minor);
    }
    // Also asked after a failed parse: a version that could not be read must satisfy neither api.
    EXPECT_EQ(engine::Satisfies(v, GlApi::Core), c.core);
    EXPECT_EQ(engine::Satisfies(v, GlApi::Es3), c.es3);
  }
}

TEST(GlContext, EachApiGivesAContextOfThatApiWithItsLimits) {
  for (const GlApi api : {GlApi::Core, GlApi::Es3, GlApi::Auto}) {
    SCOPED_TRACE(engine::GlApiName(api));
    engine::WindowSettings settings;
    settings.offscreen = true;
    settings.width = 16;
    settings.height = 16;
    settings.api = api;
    auto opened = engine::Window::Open(settings);
    ASSERT_TRUE(opened) << opened.error().reason;
    const auto window = std::move(opened).value();
    const GlApi made = api == GlApi::Auto ? GlApi::Core : api;  // desktop GL is there to be had
    EXPECT_EQ(window->glApi(), made) << window->glVersion();
    GlVersion v;
    ASSERT_TRUE(engine::ParseGlVersion(window->glVersion(), v)) << window->glVersion();
    EXPECT_EQ(v.es, made == GlApi::Es3);
    EXPECT_TRUE(window->fallbackReason().empty());
    // Every GL 3.3 and ES 3.0 draws at least 2048 pixels a side.
    EXPECT_GE(window->maxPictureSide(), 2048);
  }
}

}  // namespace
