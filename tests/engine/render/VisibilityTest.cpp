/*
 * Renders a box ahead of the camera against a clear colour, and checks that each way of hiding it
 * leaves only that colour and that undoing it brings the box back. The ways are callbacks in the
 * parameter list: the test builds a fresh scene for each, calls it with hidden true, renders, then
 * calls it with false and renders again. A last test takes its disabled renderer from scene text
 * instead of from a call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderTest.h"
#include "engine/graphics/MeshRenderer.h"

using namespace snake;

namespace snake::render_test {
namespace {
using engine::PrimitiveMesh;

constexpr ColorF kClear{0.1f, 0.1f, 0.2f, 1};
constexpr ColorF kBox{0.9f, 0.7f, 0.1f, 1};

struct HideCase {
  const char* name;
  std::function<void(engine::SceneObject& parent, engine::SceneObject& box, bool hidden)> apply;
};

class VisibilityTest : public RenderTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(VisibilityTest, HiddenRendererIsNotDrawnAndComesBackWhenShown) {
  AddCamera(kClear);
  auto& parent = context().Create("Parent");
  auto& box = AddShape("Box", PrimitiveMesh::Box, {0, 0, 6}, {2, 2, 2}, Unlit(kBox), &parent);

  GetParam().apply(parent, box, true);
  // (16, 24) is the middle of the 32 by 48 picture, where the box shows when it is drawn.
  EXPECT_TRUE(PixelNear(Render(32, 48), 16, 24, kClear)) << GetParam().name;
  // A count of zero means that the box was left out of the frame, not merely drawn where the pixel
  // missed it.
  EXPECT_EQ(renderer().lastFrameStats().meshInstances, 0);

  GetParam().apply(parent, box, false);
  EXPECT_TRUE(PixelNear(Render(32, 48), 16, 24, kBox)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Ways, VisibilityTest,
                         ::testing::Values(HideCase{"DisabledRenderer",
                                                    [](engine::SceneObject&, engine::SceneObject& box, bool hidden) {
                                                      box.GetComponent<engine::MeshRenderer>()->SetEnabled(!hidden);
                                                    }},
                                           HideCase{"InactiveObject", [](engine::SceneObject&, engine::SceneObject& box,
                                                                         bool hidden) { box.SetActive(!hidden); }},
                                           HideCase{"InactiveParent",
                                                    [](engine::SceneObject& parent, engine::SceneObject&, bool hidden) {
                                                      // The box's own flags stay on here, so what hides it
                                                      // has to come from the hierarchy.
                                                      parent.SetActive(!hidden);
                                                    }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RenderTest, SceneFileCanAuthorADisabledRenderer) {
  context().LoadSceneText(R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "clearColor": [0.1, 0.1, 0.2, 1]}]},
    {"name": "Box", "position": [0, 0, 6], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "sharedMaterial": "Unlit", "enabled": false}]}]})");
  EXPECT_TRUE(PixelNear(Render(32, 48), 16, 24, kClear));
  // Switching it on without changing anything else shows that the authored flag alone kept the box
  // from being drawn.
  scene().Find("Box")->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
  EXPECT_TRUE(PixelNear(Render(32, 48), 16, 24, ColorF::White()));
}

}  // namespace
}  // namespace snake::render_test
