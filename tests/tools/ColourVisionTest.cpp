// The colour-vision simulation: greys and white stay as they are for every viewer, the red and
// green a viewer without green cones confuses come out close, and a difference in lightness
// survives every simulation.

#include <gtest/gtest.h>

#include <cmath>

#include "ColourVision.h"

using namespace snake;

namespace {
using colourcheck::Rgb;
using colourcheck::Simulate;
using colourcheck::Vision;

float Gap(Rgb a, Rgb b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

TEST(ColourVision, GreysAreSeenAsTheyAreByEveryViewer) {
  for (Vision v : {Vision::Protanopia, Vision::Deuteranopia}) {
    for (float grey : {0.0f, 0.18f, 0.5f, 1.0f}) {
      SCOPED_TRACE(std::string(colourcheck::Name(v)) + " " + std::to_string(grey));
      EXPECT_LT(Gap(Simulate({grey, grey, grey}, v), {grey, grey, grey}), 0.01f);
    }
  }
}

TEST(ColourVision, TheSnakesCalmGreenAndHotRedComeCloseWithoutRedOrGreenCones) {
  const Rgb green{0.3f, 0.85f, 0.45f};
  const Rgb orange{1.0f, 0.78f, 0.2f};
  const float seen = Gap(green, orange);
  for (Vision v : {Vision::Protanopia, Vision::Deuteranopia}) {
    SCOPED_TRACE(colourcheck::Name(v));
    EXPECT_LT(Gap(Simulate(green, v), Simulate(orange, v)), 0.6f * seen);
  }
}

TEST(ColourVision, ALightnessStepSurvivesEverySimulation) {
  const Rgb light{1.0f, 0.6f, 0.55f};
  const Rgb dark{0.17f, 0.2f, 0.42f};
  for (Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia}) {
    SCOPED_TRACE(colourcheck::Name(v));
    EXPECT_GT(colourcheck::Luminance(Simulate(light, v)) - colourcheck::Luminance(Simulate(dark, v)), 0.25f);
  }
}

}  // namespace
