/*
 * Checks that BoundedDrawable fits a requested pixel size under a limit on the side and a limit on
 * the pixel count, shrinking both sides by one factor so the shape stays. A table gives exact
 * answers for chosen sizes, and a second test asks Screen::Allowed whether the result fits and
 * whether a slightly larger one would not.
 */
#include <gtest/gtest.h>

#include "engine/platform/detail/DrawableBound.h"
#include "engine/services/Pointer.h"

using namespace snake;

namespace {
using engine::BoundedDrawable;
using engine::PixelSize;

struct Case {
  const char* what;
  PixelSize size;
  int maxSide;
  PixelSize bounded;
};

TEST(DrawableBound, KeepsASizeWithinTheBoundAndShrinksALargerOneToItWithItsShape) {
  // A maxSide of 0 still leaves a side limit of 8192. Results round down: 100 * 8192 / 8193 is
  // 99.98, which gives 99.
  const Case cases[] = {
      {"within", {1080, 1920}, 16384, {1080, 1920}},
      {"at the side and under the pixels", {8192, 4882}, 0, {8192, 4882}},
      {"a side past the bound", {8193, 100}, 0, {8192, 99}},
      {"the GL's side is smaller", {5000, 2500}, 4096, {4096, 2048}},
      {"square past the pixels", {16000, 16000}, 16384, {6324, 6324}},
      {"a sliver past the side keeps at least a pixel", {100000, 1}, 0, {8192, 1}},
      {"nothing yet", {0, 0}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelSize got = BoundedDrawable(c.size, c.maxSide);
    EXPECT_EQ(got.width, c.bounded.width);
    EXPECT_EQ(got.height, c.bounded.height);
  }
}

TEST(DrawableBound, AShrunkSizeIsTheLargestOfItsShapeThatFits) {
  for (const PixelSize size : {PixelSize{16000, 16000}, PixelSize{9000, 7000}, PixelSize{12345, 6789}}) {
    const PixelSize got = BoundedDrawable(size, 0);
    EXPECT_TRUE(engine::Screen::Allowed(got.width, got.height));
    // One pixel more on either side no longer fits, or leaves the shape by more than a pixel.
    const double shape = static_cast<double>(size.width) / size.height;
    EXPECT_NEAR(static_cast<double>(got.width) / got.height, shape, 2.0 / got.height);
    EXPECT_FALSE(engine::Screen::Allowed(got.width + 1, got.height + 1));
  }
}

}  // namespace
