/*
 * Draws each icon shape as flat coloured geometry, with no texture needed for the outline.
 * PopulateMesh clears the builder, makes a Pen for the current rectangle and tint, and picks the
 * strokes by shape. The strokes are given in unit-square coordinates and end up in Pen::Vertex,
 * which scales and centres them, so one set of numbers serves any size of rectangle.
 */
#include "engine/ui/Icon.h"

#include <algorithm>
#include <cmath>

namespace snake::engine {
namespace {
// Strokes in a unit square, -0.5 to 0.5 on each axis, y up; the builder places them.
class Pen {
 public:
  Pen(UIMeshBuilder& builder, RectF rect, Rgba8 colour) : builder_(builder), colour_(colour) {
    // The shorter side sets the scale on both axes, which keeps shapes undistorted in a wide or
    // tall rectangle.
    side_ = std::min(rect.width, rect.height);
    centre_ = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  }

  // The corners must follow the outline in order; swapping two of them would fold the quad over
  // itself.
  void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const int first = builder_.vertexCount();
    for (Vec2 p : {a, b, c, d}) Vertex(p);
    builder_.AddTriangle(first, first + 1, first + 2);
    builder_.AddTriangle(first + 2, first + 3, first);
  }
  void Box(float x0, float y0, float x1, float y1) { Quad({x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}); }
  void Line(Vec2 a, Vec2 b, float width) {
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Coinciding ends have no direction, and the division by length below would give NaN vertices.
    if (length <= 0.0f) return;
    // The line's direction turned a quarter and cut to half the width, so the stroke lies evenly
    // on both sides of a-b.
    const Vec2 n{-d.y / length * width * 0.5f, d.x / length * width * 0.5f};
    Quad(a + n, b + n, b - n, a - n);
  }
  // A ring's piece between two angles (radians, counter-clockwise from +x).
  void Arc(Vec2 centre, float radius, float width, float from, float to) {
    constexpr int kSteps = 12;
    const float inner = radius - width * 0.5f;
    const float outer = radius + width * 0.5f;
    for (int i = 0; i < kSteps; ++i) {
      // Each piece starts at the angle where the one before ended, so the ring has no gaps. A
      // sound wave spans 108 degrees, which makes 9 degrees a piece.
      const float a0 = from + (to - from) * static_cast<float>(i) / kSteps;
      const float a1 = from + (to - from) * static_cast<float>(i + 1) / kSteps;
      const Vec2 u0{std::cos(a0), std::sin(a0)};
      const Vec2 u1{std::cos(a1), std::sin(a1)};
      Quad(centre + u0 * inner, centre + u0 * outer, centre + u1 * outer, centre + u1 * inner);
    }
  }
  void Triangle(Vec2 a, Vec2 b, Vec2 c) {
    const int first = builder_.vertexCount();
    for (Vec2 p : {a, b, c}) Vertex(p);
    builder_.AddTriangle(first, first + 1, first + 2);
  }

 private:
  void Vertex(Vec2 p) {
    const Vec2 z{};
    // In a 100 by 60 rectangle at the origin the side is 60 and the centre (50, 30), so the point
    // (0.5, -0.5) lands at (80, 0), with texture coordinates (1, 0).
    const Vec2 at = centre_ + p * side_;
    builder_.AddVertex({at.x, at.y, 0}, colour_, {p.x + 0.5f, p.y + 0.5f}, z, z, z, {}, {});
  }

  UIMeshBuilder& builder_;
  Rgba8 colour_;
  float side_ = 0.0f;
  Vec2 centre_{};
};

constexpr float kStroke = 0.085f;

void Speaker(Pen& pen) {
  pen.Box(-0.36f, -0.11f, -0.2f, 0.11f);
  pen.Quad({-0.2f, -0.11f}, {-0.2f, 0.11f}, {0.0f, 0.3f}, {0.0f, -0.3f});
}

void Phone(Pen& pen) {
  const float x0 = -0.15f, x1 = 0.15f, y0 = -0.3f, y1 = 0.3f, t = 0.07f;
  pen.Box(x0, y0, x1, y0 + t);
  pen.Box(x0, y1 - t, x1, y1);
  // The upright sides stop at the inner edges of the two bars, so no corner is covered twice.
  pen.Box(x0, y0 + t, x0 + t, y1 - t);
  pen.Box(x1 - t, y0 + t, x1, y1 - t);
}
}  // namespace

void Icon::SetShape(Shape next) {
  if (next == shape) return;
  shape = next;
  SetVerticesDirty();
}

void Icon::PopulateMesh(UIMeshBuilder& builder) {
  builder.Clear();
  Pen pen(builder, PixelAdjustedRect(), color().ToRgba8());
  constexpr float kHalfPi = 1.5707964f;
  switch (shape) {
    case Shape::Pause:
      pen.Box(-0.22f, -0.26f, -0.06f, 0.26f);
      pen.Box(0.06f, -0.26f, 0.22f, 0.26f);
      break;
    case Shape::Play:
      pen.Triangle({-0.16f, -0.28f}, {-0.16f, 0.28f}, {0.28f, 0.0f});
      break;
    case Shape::SoundOn:
      Speaker(pen);
      pen.Arc({0.0f, 0.0f}, 0.16f, kStroke, -kHalfPi * 0.6f, kHalfPi * 0.6f);
      pen.Arc({0.0f, 0.0f}, 0.32f, kStroke, -kHalfPi * 0.6f, kHalfPi * 0.6f);
      break;
    case Shape::SoundOff:
      Speaker(pen);
      pen.Line({0.08f, -0.14f}, {0.36f, 0.14f}, kStroke);
      pen.Line({0.08f, 0.14f}, {0.36f, -0.14f}, kStroke);
      break;
    case Shape::VibrationOn:
      Phone(pen);
      // Multiplying x by the side mirrors the zigzag, giving the same three strokes left and right
      // of the phone.
      for (const float side : {-1.0f, 1.0f}) {
        pen.Line({side * 0.25f, -0.18f}, {side * 0.33f, -0.06f}, 0.06f);
        pen.Line({side * 0.33f, -0.06f}, {side * 0.25f, 0.06f}, 0.06f);
        pen.Line({side * 0.25f, 0.06f}, {side * 0.33f, 0.18f}, 0.06f);
      }
      break;
    case Shape::VibrationOff:
      Phone(pen);
      pen.Line({-0.32f, -0.32f}, {0.32f, 0.32f}, kStroke);
      break;
  }
}

}  // namespace snake::engine
