/*
 * Counts what the renderer submits for many shapes to check how it groups them. Renderers with the
 * same mesh and the same material state are drawn in one instanced call, and a colour of their own
 * does not split them; another mesh or another float property does. The first test places shapes
 * from a table and reads lastFrameStats after Render; the second checks on pixels that a single
 * call still gives each box its colour.
 */
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/graphics/MeshRenderer.h"

using namespace snake;

namespace snake::render_test {
namespace {
using engine::MeshRenderer;
using engine::PrimitiveMesh;

struct BatchCase {
  const char* name;
  int spheres;
  int boxes;
  int glossySpheres;  // spheres whose material differs in a float property, not just in colour
  int expectedDrawCalls;
};

class InstancingTest : public RenderTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(InstancingTest, RenderersSharingMeshAndMaterialStateCostOneCall) {
  const BatchCase& c = GetParam();
  AddCamera();
  auto lit = std::make_shared<engine::Material>("lit", "TestLit");
  lit->SetColor(ColorF::White());
  auto glossy = lit->Clone();
  glossy->SetFloat("_Glossiness", 0.8f);
  // Runs on through the three loops, so names and places do not repeat between kinds.
  int placed = 0;
  auto place = [&](PrimitiveMesh mesh, const std::shared_ptr<engine::Material>& material) {
    // Ten to a row, centred: shape 0 stands at -4.5, -4.5 and shape 99 at 4.5, 4.5.
    const float x = static_cast<float>(placed % 10) - 4.5f;
    const float y = static_cast<float>(placed / 10) - 4.5f;
    auto& r = *AddShape("S" + std::to_string(placed), mesh, {x, y, 20}, {0.8f, 0.8f, 0.8f}, material)
                   .GetComponent<MeshRenderer>();
    // Every one coloured apart: colour travels per instance and must not split the batch.
    r.material()->SetColor({static_cast<float>(placed % 7) / 7.0f, 0.5f, static_cast<float>(placed % 3) / 3.0f, 1});
    ++placed;
  };
  for (int i = 0; i < c.spheres; ++i) place(PrimitiveMesh::Sphere, lit);
  for (int i = 0; i < c.boxes; ++i) place(PrimitiveMesh::Box, lit);
  for (int i = 0; i < c.glossySpheres; ++i) place(PrimitiveMesh::Sphere, glossy);

  Render(64, 64);

  EXPECT_EQ(renderer().lastFrameStats().meshDrawCalls, c.expectedDrawCalls) << c.name;
  // The full number shows that no shape was skipped, which could make the call count easier to
  // meet.
  EXPECT_EQ(renderer().lastFrameStats().meshInstances, c.spheres + c.boxes + c.glossySpheres) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Batches, InstancingTest,
                         ::testing::Values(BatchCase{"HundredSpheres", 100, 0, 0, 1},
                                           BatchCase{"SpheresAndBoxes", 50, 50, 0, 2},
                                           BatchCase{"TwoMaterialStates", 50, 0, 50, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderTest, EachInstanceKeepsItsOwnColourInsideOneBatch) {
  AddCamera();
  auto shared = Unlit(ColorF::White());
  const ColorF colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    auto& r = *AddShape("B" + std::to_string(i), PrimitiveMesh::Box, {static_cast<float>(i - 1) * 3.0f, 0, 8},
                        {2, 2, 2}, shared)
                   .GetComponent<MeshRenderer>();
    r.material()->SetColor(colours[i]);
  }
  const engine::Bitmap image = Render(96, 48);
  EXPECT_EQ(renderer().lastFrameStats().meshDrawCalls, 1);
  // Boxes 3 units apart come out 18 columns apart around the middle column, 48. A colour written
  // into the shared material would leave all three blue, the last one set.
  EXPECT_TRUE(PixelNear(image, 30, 24, colours[0]));
  EXPECT_TRUE(PixelNear(image, 48, 24, colours[1]));
  EXPECT_TRUE(PixelNear(image, 66, 24, colours[2]));
}

}  // namespace
}  // namespace snake::render_test
