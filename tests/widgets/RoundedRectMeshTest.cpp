/*
 * Checks the vertices and indices that RoundedRect::PopulateMesh puts into a UIMeshBuilder. The
 * mesh is a run of four-vertex quads in a fixed order, shadow, body, border, where an absent quad
 * leaves no gap. Expected quads are built once from the default settings, and the tests then
 * change one feature at a time: shadow, border, fill cut, tint, sprite on the border or pixel
 * snapping. Settings have to be in place before Build, since each call fills a new builder from
 * the graphic's current state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "RoundedRectRig.h"

using namespace snake;

namespace {
using engine::UIMeshBuilder;
using engine::UIVertex;
using game::RoundedRect;
using testing_support::RoundedRectRig;

constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};
// The default shadow alpha of 0.5 gives 127.5 on the byte scale, which rounds to 128.
constexpr Rgba8 kShadow{0, 0, 0, 128};
constexpr Vec2 kSize{100.0f, 40.0f};
// The default corner radius and border thickness, carried together in uv2.
constexpr Vec2 kParams{10.0f, 3.0f};
// These tags go in uv3 and tell the three kinds of quad apart.
constexpr Vec2 kShadowTag{0, 1}, kBodyTag{0, 0}, kBorderTag{1, 0};
constexpr Vec3 kZero{0, 0, 0};
// Texture corners in the order a quad's vertices are emitted: lower left, upper left, upper right,
// lower right.
constexpr Vec2 kLL{0, 0}, kUL{0, 1}, kUR{1, 1}, kLR{1, 0};

// The initialiser follows the member order of UIVertex: uv1 takes the rectangle's size, uv2 the
// parameters and uv3 the layer tag. The tangent is expected to be zero throughout.
UIVertex V(Vec3 position, Rgba8 color, Vec2 uv0, Vec2 layer, Vec3 normal, Vec2 params = kParams) {
  return {position, color, uv0, kSize, params, layer, normal, {0, 0, 0, 0}};
}

// The 100 x 40 rectangle centred on its pivot (x -50, y -20), with the constructor defaults.
const std::vector<UIVertex> kBodyAndBorder = {
    V({-50, -20, 0}, kWhite, kLL, kBodyTag, {1, 0, 0}), V({-50, 20, 0}, kWhite, kUL, kBodyTag, {0, 1, 0}),
    V({50, 20, 0}, kWhite, kUR, kBodyTag, {0, 1, 1}),   V({50, -20, 0}, kWhite, kLR, kBodyTag, {0, 0, 1}),
    V({-50, -20, 0}, kBlack, kLL, kBorderTag, kZero),   V({-50, 20, 0}, kBlack, kUL, kBorderTag, kZero),
    V({50, 20, 0}, kBlack, kUR, kBorderTag, kZero),     V({50, -20, 0}, kBlack, kLR, kBorderTag, kZero),
};
// Grown by half the blur (5) and moved by the offset (5, -5).
const std::vector<UIVertex> kShadowQuad = {
    V({-50, -30, 10}, kShadow, kLL, kShadowTag, kZero),
    V({-50, 20, 10}, kShadow, kUL, kShadowTag, kZero),
    V({60, 20, 10}, kShadow, kUR, kShadowTag, kZero),
    V({60, -30, 10}, kShadow, kLR, kShadowTag, kZero),
};

// Takes the first list by value, so appending leaves the shared constants untouched.
std::vector<UIVertex> Concat(std::vector<UIVertex> a, const std::vector<UIVertex>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RoundedRectMesh, DefaultsEmitTheBodyThenTheBorder) {
  RoundedRectRig rig;
  UIMeshBuilder builder;
  // PopulateMesh has to discard this vertex and the triangle below; otherwise the counts would be
  // off and the body would not start at index 0.
  builder.AddVertex(V({1, 2, 3}, kWhite, kLL, kBodyTag, kZero));  // left over from an earlier build
  builder.AddTriangle(0, 0, 0);
  rig.graphic->PopulateMesh(builder);
  EXPECT_EQ(builder.vertices(), kBodyAndBorder);
  EXPECT_EQ(builder.indices(), (std::vector<std::int32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
}

TEST(RoundedRectMesh, ShadowComesFirstGrownByHalfTheBlurAndOffset) {
  RoundedRectRig rig;
  // With the default blur of 10 the outset is 5. Left is -50 - 5 + 5 = -50, right 50 + 5 + 5 = 60,
  // bottom -20 - 5 - 5 = -30 and top 20 + 5 - 5 = 20. The depth of 10 is the blur itself.
  rig.graphic->enableShadow = true;
  const UIMeshBuilder mesh = rig.Build();
  EXPECT_EQ(mesh.vertices(), Concat(kShadowQuad, kBodyAndBorder));
  EXPECT_EQ(mesh.indices(), (std::vector<std::int32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8}));
}

struct LayoutCase {
  bool shadow;
  bool border;
  std::vector<Vec2> quadTags;  // layer tag of each quad, in emission order
  float borderParam;           // uv2.y everywhere
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << (c.shadow ? "shadow" : "no shadow") << ", " << (c.border ? "border" : "no border");
}

class QuadLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(QuadLayout, EachPresentQuadTakesTheNextFourVerticesAndTwoTriangles) {
  const LayoutCase& c = GetParam();
  RoundedRectRig rig;
  rig.graphic->enableShadow = c.shadow;
  rig.graphic->enableBorder = c.border;
  const UIMeshBuilder mesh = rig.Build();
  // Must hold before the loop below, which uses i / 4 to index quadTags.
  ASSERT_EQ(mesh.vertexCount(), 4 * static_cast<int>(c.quadTags.size()));
  std::vector<std::int32_t> indices;
  // Each quad is two triangles sharing the diagonal from b to b + 2; the second quad, at b = 4,
  // gives 4, 5, 6 and 6, 7, 4.
  for (std::int32_t b = 0; b < mesh.vertexCount(); b += 4)
    indices.insert(indices.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
  EXPECT_EQ(mesh.indices(), indices);
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const UIVertex& v = mesh.vertices()[static_cast<std::size_t>(i)];
    // Integer division turns a vertex number into its quad: vertices 4 to 7 belong to quadTags[1].
    EXPECT_EQ(v.uv3, c.quadTags[static_cast<std::size_t>(i / 4)]) << "vertex " << i;
    EXPECT_EQ(v.uv2, (Vec2{10.0f, c.borderParam})) << "vertex " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(RoundedRect, QuadLayout,
                         testing::Values(LayoutCase{false, false, {kBodyTag}, 0.0f},
                                         LayoutCase{false, true, {kBodyTag, kBorderTag}, 3.0f},
                                         LayoutCase{true, false, {kShadowTag, kBodyTag}, 0.0f},
                                         LayoutCase{true, true, {kShadowTag, kBodyTag, kBorderTag}, 3.0f}));

TEST(RoundedRectMesh, BodyOnlyCarriesNoBorderThickness) {
  RoundedRectRig rig;
  rig.graphic->enableBorder = false;
  // A thickness that is neither zero nor the default shows that the zero in uv2.y comes from the
  // disabled border.
  rig.graphic->borderThickness = 7.0f;
  const UIMeshBuilder mesh = rig.Build();
  std::vector<UIVertex> body(kBodyAndBorder.begin(), kBodyAndBorder.begin() + 4);
  for (UIVertex& v : body) v.uv2 = {10.0f, 0.0f};
  EXPECT_EQ(mesh.vertices(), body);
  EXPECT_EQ(mesh.indices(), (std::vector<std::int32_t>{0, 1, 2, 2, 3, 0}));
}

TEST(RoundedRectMesh, ManualShadowScaleReplacesHalfTheBlur) {
  RoundedRectRig rig;
  rig.graphic->enableShadow = true;
  rig.graphic->manualShadowScale = true;
  rig.graphic->shadowScale = 2.0f;
  const UIMeshBuilder mesh = rig.Build();
  // The outset is now 2: left -50 - 2 + 5 = -47, bottom -20 - 2 - 5 = -27, top 20 + 2 - 5 = 17 and
  // right 50 + 2 + 5 = 57.
  const std::vector<Vec3> expected = {{-47, -27, 10}, {-47, 17, 10}, {57, 17, 10}, {57, -27, 10}};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(mesh.vertices()[i].position, expected[i]) << "shadow corner " << i;
  // The blur still goes to the shader.
  rig.graphic->shadowBlur = 30.0f;
  // Only the depth follows the new blur; half of 30 would have moved the corner to (-60, -40).
  EXPECT_EQ(rig.Build().vertices()[0].position, (Vec3{-47, -27, 30}));
}

TEST(RoundedRectMesh, HalfForwardFillCutsEveryQuadButKeepsTheFullSize) {
  RoundedRectRig rig;
  rig.graphic->enableShadow = true;
  rig.graphic->fillStyle = RoundedRect::FillStyle::HorizontalForward;
  rig.graphic->SetFillAmount(0.5f);
  const UIMeshBuilder mesh = rig.Build();
  ASSERT_EQ(mesh.vertexCount(), 12);
  const std::vector<float> rightX = {10.0f, 0.0f, 0.0f};  // shadow: (0 + 5) + 5
  for (std::size_t q = 0; q < 3; ++q) {
    // Points at the quad's first vertex, so v[2] and v[3] are the two right-hand corners that the
    // cut moves.
    const auto* v = &mesh.vertices()[4 * q];
    EXPECT_EQ(v[2].position.x, rightX[q]) << "quad " << q;
    EXPECT_EQ(v[3].position.x, rightX[q]) << "quad " << q;
    EXPECT_EQ(v[0].uv0, (Vec2{0.0f, 0.0f})) << "quad " << q;
    EXPECT_EQ(v[1].uv0, (Vec2{0.0f, 1.0f})) << "quad " << q;
    EXPECT_EQ(v[2].uv0, (Vec2{0.5f, 1.0f})) << "quad " << q;
    EXPECT_EQ(v[3].uv0, (Vec2{0.5f, 0.0f})) << "quad " << q;
    // uv1 stays 100 x 40 although the visible part is only 50 wide.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].uv1, kSize) << "quad " << q;
  }
  EXPECT_EQ(mesh.vertices()[4].position.x, -50.0f) << "the body stays anchored at the left edge";
}

TEST(RoundedRectMesh, TintMultipliesBodyAndBorderButNotTheShadow) {
  RoundedRectRig rig;
  rig.graphic->enableShadow = true;
  // The red of 0.2 survives a tint red of 1 as 0.2 x 255 = 51, which tells the border from the
  // white body.
  rig.graphic->borderColor = {0.2f, 1.0f, 1.0f, 1.0f};
  rig.graphic->SetColor({1.0f, 0.5f, 0.5f, 0.5f});
  const UIMeshBuilder mesh = rig.Build();
  // 0.5 x 255 = 127.5 goes to the even 128. A tinted shadow would have alpha 64.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh.vertices()[i].color, (Rgba8{0, 0, 0, 128})) << "shadow " << i;
  for (int i = 4; i < 8; ++i) EXPECT_EQ(mesh.vertices()[i].color, (Rgba8{255, 128, 128, 128})) << "body " << i;
  for (int i = 8; i < 12; ++i) EXPECT_EQ(mesh.vertices()[i].color, (Rgba8{51, 128, 128, 128})) << "border " << i;
}

TEST(RoundedRectMesh, SpriteOnBorderChangesOnlyTheBorderDepth) {
  RoundedRectRig rig;
  rig.graphic->enableShadow = true;
  const UIMeshBuilder before = rig.Build();
  rig.graphic->applySpriteToBorder = true;
  const UIMeshBuilder after = rig.Build();
  ASSERT_EQ(after.vertexCount(), 12);
  for (std::size_t i = 0; i < 12; ++i) {
    UIVertex expected = before.vertices()[i];
    // With the shadow on, the border is the third quad, vertices 8 to 11. Its depth goes from 0 to
    // 1 and all else must match the earlier build.
    if (i >= 8) expected.position.z = 1.0f;
    EXPECT_EQ(after.vertices()[i], expected) << "vertex " << i;
  }
  EXPECT_EQ(after.indices(), before.indices());
}

TEST(RoundedRectMesh, UsesThePixelSnappedRectangle) {
  RoundedRectRig rig;
  rig.canvas->pixelPerfect = true;
  rig.layout->anchoredPosition = {0.3f, 0.4f};  // between pixels
  const RectF snapped = rig.graphic->PixelAdjustedRect();
  // Without a real difference between the two rectangles, the checks below would pass even if the
  // mesh ignored snapping.
  ASSERT_NE(snapped, rig.layout->rect());
  const UIMeshBuilder mesh = rig.Build();
  EXPECT_EQ(mesh.vertices()[0].position, (Vec3{snapped.x, snapped.y, 0.0f}));
  // Vertices 0 and 2 are opposite corners, so together they fix the whole body quad.
  EXPECT_EQ(mesh.vertices()[2].position, (Vec3{snapped.x + snapped.width, snapped.y + snapped.height, 0.0f}));
  EXPECT_EQ(mesh.vertices()[0].uv1, (Vec2{snapped.width, snapped.height}));
}

}  // namespace
