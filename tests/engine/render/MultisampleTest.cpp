#include <gtest/gtest.h>

#include "RenderTest.h"

using namespace snake;

namespace snake::render_test {
namespace {
using engine::PrimitiveMesh;

// A white box turned a little, on black: its edges are long, shallow stair steps.
class MultisampleTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    AddCamera();
    AddShape("Box", PrimitiveMesh::Box, {0, 0, 10}, {6, 6, 1}, Unlit(ColorF::White()))
        .transform()
        .SetRotation(Quat::Euler(0, 0, 8));
  }

  // Pixels neither black nor white: only an edge a pixel's samples straddle makes them.
  static int Between(const engine::Bitmap& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int v = image.At(x, y).r;
        if (v > 24 && v < 231) ++count;
      }
    }
    return count;
  }
};

TEST_F(MultisampleTest, EdgesTurnIntoGradientsAndFlatAreasStayAsTheyAre) {
  renderer().SetSamples(4);
  const engine::Bitmap image = Render(96, 96);
  // Four edges about 35 pixels long: most rows and columns they cross get a pixel in between.
  EXPECT_GT(Between(image), 80);
  EXPECT_TRUE(PixelNear(image, 48, 48, ColorF::White(), 0)) << "inside the box";
  EXPECT_TRUE(PixelNear(image, 4, 4, ColorF::Black(), 0)) << "outside it";
}

TEST_F(MultisampleTest, WithoutSamplesEveryPixelIsTheBoxOrTheBackground) {
  renderer().SetSamples(0);
  EXPECT_EQ(Between(Render(96, 96)), 0);
}

}  // namespace
}  // namespace snake::render_test
