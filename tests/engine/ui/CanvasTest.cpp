/*
 * Checks the size a canvas reports, in its own units, for various screen sizes. Each case sets the
 * shared screen size, adds a canvas to a fresh scene and compares its size with the expected one,
 * either blending the two axis scales or fitting the whole reference resolution.
 */
#include <gtest/gtest.h>

#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::Canvas;
using engine::services;
using testing_support::SceneTestContext;

TEST(Canvas, ScalesTheReferenceResolutionToTheScreen) {
  struct Case {
    const char* what;
    int width, height;
    // Fitting takes the smaller of the two axis scales. For 1920 x 1080 these are 1.78 and 0.5625,
    // so the height stays 1920 and the width becomes 1920 / 0.5625 = 3413.33.
    bool fitReference;
    Vec2 size;  // the canvas in canvas units
  };
  const Case cases[] = {
      {"the reference screen", 1080, 1920, false, {1080, 1920}},
      {"half the reference", 540, 960, false, {1080, 1920}},
      // Width asks x1.78, height x0.56; halfway in log space is x1, and the layout's height overflows.
      {"a landscape window, blended", 1920, 1080, false, {1920, 1080}},
      {"a landscape window, fitted: the spare room goes to the width", 1920, 1080, true, {3413.33f, 1920}},
      {"a tall phone, fitted: the spare room goes to the height", 1170, 2532, true, {1080, 2337.23f}},
      {"a tiny window, fitted", 300, 500, true, {1152, 1920}},
      {"the reference screen, fitted", 720, 1280, true, {1080, 1920}},
  };
  for (const Case& c : cases) {
    SceneTestContext ctx;
    services.screen = {c.width, c.height};
    auto& canvas = ctx.Create("Canvas").AddComponent<Canvas>();
    canvas.fitReference = c.fitReference;
    const Vec2 size = canvas.Size();
    EXPECT_NEAR(size.x, c.size.x, 0.05f) << c.what;
    EXPECT_NEAR(size.y, c.size.y, 0.05f) << c.what;
    // Blending may leave one axis short of the reference, as the 1080 high landscape case does, so
    // this holds for fitted canvases only.
    if (c.fitReference) {
      EXPECT_GE(size.x, canvas.referenceResolution.x - 0.01f) << c.what << ": the reference width fits";
      EXPECT_GE(size.y, canvas.referenceResolution.y - 0.01f) << c.what << ": the reference height fits";
    }
  }
}

}  // namespace
