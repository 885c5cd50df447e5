/*
 * Pins down the colour conversions by tables of inputs and expected results: float channels to
 * bytes and back, hue circle to RGB, and the blend and product of two colours. Results that floats
 * can hold exactly are compared for equality, while the hue cases allow a small error.
 */
#include <gtest/gtest.h>

#include "common/Color.h"
#include "common/MathUtil.h"

using namespace snake;

namespace {

struct ByteCase {
  float in;
  int out;
};

TEST(ColorF, ToRgba8ClampsScalesAndRoundsHalfToEven) {
  // 0.3f lies slightly above 0.3, and only a float product rounds to exactly 76.5. Worked out in
  // double it would be about 76.500003 and give 77, so the precision of the scaling matters here.
  const ByteCase cases[] = {
      {0.0f, 0},  {1.0f, 255}, {0.5f, 128},                                              // 127.5 goes to the even 128
      {-0.2f, 0}, {1.7f, 255}, {1.0f / 255.0f, 1}, {128.0f / 255.0f, 128}, {0.25f, 64},  // 63.75
      {0.3f, 76},                                                                        // 76.5 goes to the even 76
  };
  for (const auto& c : cases) {
    const Rgba8 b = ColorF{c.in, c.in, c.in, c.in}.ToRgba8();
    EXPECT_EQ(b.r, c.out) << "channel " << c.in;
    EXPECT_EQ(b.a, c.out) << "channel " << c.in;
  }
}

TEST(ColorF, FromRgba8DividesBy255) {
  const ColorF c = ColorF::FromRgba8({0, 128, 1, 255});
  EXPECT_EQ(c.r, 0.0f);
  EXPECT_EQ(c.g, 128.0f / 255.0f);
  EXPECT_EQ(c.b, 1.0f / 255.0f);
  EXPECT_EQ(c.a, 1.0f);
}

TEST(ColorF, ProductIsComponentWise) {
  const ColorF p = ColorF{1, 1, 1, 1} * ColorF{1, 0.5f, 0.25f, 0.5f};
  EXPECT_EQ(p, (ColorF{1, 0.5f, 0.25f, 0.5f}));
  EXPECT_EQ(p.ToRgba8(), (Rgba8{255, 128, 64, 128}));
}

// Hue is counted in whole turns, so 1/3 is green and 1 is red again.
struct HsvCase {
  float h, s, v;
  ColorF rgb;
};

TEST(HsvToRgb, HexconeAroundTheWholeCircle) {
  const HsvCase cases[] = {
      {0.0f, 1, 1, {1, 0, 0, 1}},
      {1.0f, 1, 1, {1, 0, 0, 1}},  // both ends red
      {1.0f / 3.0f, 1, 1, {0, 1, 0, 1}},
      {2.0f / 3.0f, 1, 1, {0, 0, 1, 1}},
      {1.0f / 6.0f, 1, 1, {1, 1, 0, 1}},
      {0.5f, 1, 1, {0, 1, 1, 1}},
      {0.0f, 0, 0.9f, {0.9f, 0.9f, 0.9f, 1}},
      {0.0f, 0.3f, 0.9f, {0.9f, 0.63f, 0.63f, 1}},
  };
  for (const auto& c : cases) {
    const ColorF got = HsvToRgb(c.h, c.s, c.v);
    EXPECT_NEAR(got.r, c.rgb.r, 1e-5f) << c.h;
    EXPECT_NEAR(got.g, c.rgb.g, 1e-5f) << c.h;
    EXPECT_NEAR(got.b, c.rgb.b, 1e-5f) << c.h;
    EXPECT_EQ(got.a, 1.0f);
  }
}

TEST(ColorLerp, ClampsItsFactorAndBlendsAlphaToo) {
  const ColorF a{0, 0, 0, 0};
  const ColorF b{1, 0.5f, 0.25f, 1};
  // Factors outside 0 to 1 must give the end colours themselves, not an extrapolation such as a
  // red of -1.
  EXPECT_EQ(Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Lerp(a, b, 0.5f), (ColorF{0.5f, 0.25f, 0.125f, 0.5f}));
}

}  // namespace
