/*
 * Checks that renderers sharing one material asset draw from it until material() is called, which
 * gives the caller its own copy to recolour. The first two tests confirm this in rendered pixels,
 * the others by comparing pointers and colours. Order matters throughout: a copy holds the asset's
 * colour from the moment it was made, and assigning another sharedMaterial makes it stale.
 */
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/services/Services.h"

using namespace snake;

namespace snake::render_test {
namespace {
using engine::MeshRenderer;
using engine::PrimitiveMesh;

constexpr ColorF kAsset{0.2f, 0.6f, 0.9f, 1.0f};
constexpr ColorF kRed{1, 0, 0, 1};

TEST_F(RenderTest, ColouringOneRendererLeavesItsNeighbourAndTheAssetAlone) {
  AddCamera();
  auto shared = Unlit(kAsset);
  auto& left = *AddShape("Left", PrimitiveMesh::Box, {-2, 0, 8}, {2, 2, 2}, shared).GetComponent<MeshRenderer>();
  auto& right = *AddShape("Right", PrimitiveMesh::Box, {2, 0, 8}, {2, 2, 2}, shared).GetComponent<MeshRenderer>();

  left.material()->SetColor(kRed);

  EXPECT_EQ(left.material(), left.material()) << "one instance, made once";
  EXPECT_NE(left.material(), shared);
  EXPECT_EQ(shared->color(), kAsset);
  // Asking for right.material() makes a copy for the right box too, so the picture below draws
  // both boxes from instances.
  EXPECT_EQ(right.material()->color(), kAsset);
  const engine::Bitmap image = Render(64, 48);
  EXPECT_TRUE(PixelNear(image, 16, 24, kRed));
  EXPECT_TRUE(PixelNear(image, 48, 24, kAsset));
}

TEST_F(RenderTest, RecolouringTheSharedAssetReachesRenderersWithoutTheirOwnInstance) {
  AddCamera();
  auto shared = Unlit(kAsset);
  auto& own = *AddShape("Own", PrimitiveMesh::Box, {-2, 0, 8}, {2, 2, 2}, shared).GetComponent<MeshRenderer>();
  // Nothing calls material() on this one, so it keeps drawing the asset itself and must turn red
  // with it.
  AddShape("Plain", PrimitiveMesh::Box, {2, 0, 8}, {2, 2, 2}, shared);
  own.material();  // an instance taken before the asset changes keeps the old colour

  shared->SetColor(kRed);

  const engine::Bitmap image = Render(64, 48);
  EXPECT_TRUE(PixelNear(image, 16, 24, kAsset));
  EXPECT_TRUE(PixelNear(image, 48, 24, kRed));
}

TEST_F(RenderTest, ReplacingTheSharedMaterialGivesAFreshInstanceOfTheNewOne) {
  auto& renderer = context().Create("Box").AddComponent<MeshRenderer>();
  renderer.sharedMaterial = Unlit(kAsset);
  renderer.material()->SetColor(kRed);

  renderer.sharedMaterial = Unlit({0, 1, 0, 1});

  // Ask for drawnMaterial() before material(): the next line makes a new instance, after which the
  // asset would no longer be the expected answer.
  EXPECT_EQ(renderer.drawnMaterial(), renderer.sharedMaterial.get()) << "the stale instance no longer draws";
  EXPECT_EQ(renderer.material()->color(), (ColorF{0, 1, 0, 1}));
}

TEST_F(RenderTest, RendererWithoutAMaterialStillGetsItsOwnInstance) {
  auto& a = context().Create("A").AddComponent<MeshRenderer>();
  auto& b = context().Create("B").AddComponent<MeshRenderer>();
  // If both renderers fell back to one common default material, this red would show up in b.
  a.material()->SetColor(kRed);
  EXPECT_EQ(b.material()->color(), ColorF::White());
}

TEST_F(RenderTest, SceneFileRenderersNamingOneAssetShareItAndColourApart) {
  context().LoadSceneText(R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "sharedMaterial": "Lit"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "sharedMaterial": "Lit"}]}]})");
  auto& a = *scene().Find("A")->GetComponent<MeshRenderer>();
  auto& b = *scene().Find("B")->GetComponent<MeshRenderer>();
  // Two null pointers would also compare equal, so the asset has to exist before the sharing check
  // means anything.
  ASSERT_TRUE(a.sharedMaterial);
  EXPECT_EQ(a.sharedMaterial, b.sharedMaterial);
  EXPECT_EQ(a.sharedMaterial, engine::LoadMaterial("Lit"));
  EXPECT_EQ(a.mesh, PrimitiveMesh::Sphere);

  a.material()->SetColor(kRed);
  EXPECT_NE(b.material()->color(), kRed);
  EXPECT_NE(engine::LoadMaterial("Lit")->color(), kRed);
}

}  // namespace
}  // namespace snake::render_test
