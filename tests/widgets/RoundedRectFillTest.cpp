/*
 * Checks how a rounded rectangle's fill style and amount cut its quad. Each case sets both on a
 * fresh RoundedRect, then asks for the vertex bounds and the texture window of the same rectangle.
 * The two must shrink by the same fraction at the same edge, so the texture is cropped and not
 * squeezed. No scene or canvas is needed, because the rectangle is passed in directly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "widgets/RoundedRect.h"

using namespace snake;

inline void PrintTo(const Vec4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

namespace {
using game::RoundedRect;
using Style = RoundedRect::FillStyle;

struct FillCase {
  std::string label;
  Style style;
  float amount;
  // Given as x, y, width and height, unlike the bounds below, which hold the four edges.
  RectF rect;
  Vec4 bounds;  // left, bottom, right, top
  Vec4 window;  // uMin, vMin, uMax, vMax
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.label;
}

class FillBounds : public testing::TestWithParam<FillCase> {};

TEST_P(FillBounds, CutOneEdgeOfTheQuadAndTheSameEdgeOfTheTextureWindow) {
  const FillCase& c = GetParam();
  RoundedRect rr;
  rr.fillStyle = c.style;
  rr.SetFillAmount(c.amount);
  EXPECT_EQ(rr.GetVertexPositions(c.rect), c.bounds);
  EXPECT_EQ(rr.GetUVValues(c.rect), c.window);
}

// Spans -50 to 50 across and -20 to 20 up, so a half fill ends at 0 on either axis.
const RectF kRect{-50.0f, -20.0f, 100.0f, 40.0f};

// The cases keep their own layout, so they read as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    RoundedRect, FillBounds,
    testing::Values(
        FillCase{"full amount leaves the rectangle whole", Style::HorizontalForward, 1.0f, kRect, {-50, -20, 50, 20},
                 {0, 0, 1, 1}},
        FillCase{"None ignores the amount", Style::None, 0.3f, kRect, {-50, -20, 50, 20}, {0, 0, 1, 1}},
        FillCase{"empty forward fill collapses onto the left edge", Style::HorizontalForward, 0.0f, kRect,
                 {-50, -20, -50, 20}, {0, 0, 0, 1}},
        FillCase{"empty backwards fill collapses onto the right edge", Style::HorizontalBackwards, 0.0f, kRect,
                 {50, -20, 50, 20}, {1, 0, 1, 1}},
        FillCase{"half forward fill ends in the middle", Style::HorizontalForward, 0.5f, kRect, {-50, -20, 0, 20},
                 {0, 0, 0.5f, 1}},
        FillCase{"quarter backwards fill keeps the right quarter", Style::HorizontalBackwards, 0.25f, kRect,
                 {25, -20, 50, 20}, {0.75f, 0, 1, 1}},
        FillCase{"half vertical forward fill keeps the bottom half", Style::VerticalForward, 0.5f, kRect,
                 {-50, -20, 50, 0}, {0, 0, 1, 0.5f}},
        FillCase{"quarter vertical backwards fill keeps the top quarter", Style::VerticalBackwards, 0.25f,
                 RectF{-50.0f, -50.0f, 100.0f, 100.0f}, {-50, 25, 50, 50}, {0, 0.75f, 1, 1}},
        FillCase{"an unnamed style value acts as None", static_cast<Style>(7), 0.25f, kRect, {-50, -20, 50, 20},
                 {0, 0, 1, 1}},
        FillCase{"a negative style value acts as None", static_cast<Style>(-1), 0.25f, kRect, {-50, -20, 50, 20},
                 {0, 0, 1, 1}}));
// clang-format on

}  // namespace
