/*
 * Checks how a RoundedRect gets its settings and its material: from the constructor, from being
 * added to a scene object, from DefaultValues and from scene text or a scene file. The content
 * folder and the material cache are shared through engine services, so tests that depend on the
 * material hold a ContentRoot, which switches the folder and later puts it back. It has to come
 * before the rig or the scene load, because the material is looked up while the component is being
 * created.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RoundedRectRig.h"
#include "engine/graphics/Material.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

using namespace snake;

namespace {
using engine::services;
using game::RoundedRect;
using testing_support::RoundedRectRig;
using testing_support::SceneTestContext;

// Points the content folder at `root` for one test, with no material loaded yet.
class ContentRoot {
 public:
  // The old root is saved in the initialiser list, before the body replaces it. If none was set,
  // the fixtures folder is saved instead, so the destructor never restores an empty path.
  explicit ContentRoot(const std::filesystem::path& root)
      : previous_(services.content.root().empty() ? testing_support::FixturesDir() : services.content.root()) {
    services.content.SetRoot(root);
    // A material cached under the earlier root could otherwise still be found, and the test with
    // an empty folder would see one.
    engine::ClearMaterialCache();
  }
  // Clears the cache again after restoring the root, so materials loaded during this test do not
  // carry over to the next.
  ~ContentRoot() {
    services.content.SetRoot(previous_);
    engine::ClearMaterialCache();
  }

 private:
  std::filesystem::path previous_;
};

// Shared by the constructor and DefaultValues tests. Fill style and fill amount are left out,
// because DefaultValues keeps the style it finds.
void ExpectDefaultSettings(const RoundedRect& rr) {
  EXPECT_EQ(rr.fillColor, (ColorF{1, 1, 1, 1}));
  EXPECT_EQ(rr.borderColor, (ColorF{0, 0, 0, 1}));
  EXPECT_EQ(rr.shadowColor, (ColorF{0, 0, 0, 0.5f}));
  EXPECT_EQ(rr.borderThickness, 3.0f);
  EXPECT_EQ(rr.roundedValue, 10.0f);
  EXPECT_EQ(rr.shadowBlur, 10.0f);
  EXPECT_EQ(rr.shadowOffset, (Vec2{5, -5}));
  EXPECT_EQ(rr.shadowScale, 10.0f);
  EXPECT_FALSE(rr.enableShadow);
  EXPECT_TRUE(rr.enableBorder);
  EXPECT_FALSE(rr.manualShadowScale);
  EXPECT_FALSE(rr.applySpriteToBorder);
}

TEST(RoundedRectSetup, ConstructorDefaults) {
  const RoundedRect rr;
  ExpectDefaultSettings(rr);
  EXPECT_EQ(rr.fillStyle, RoundedRect::FillStyle::None);
  EXPECT_EQ(rr.fillAmount(), 1.0f);
  // Construction alone assigns no material; that happens when the component is added to an object
  // or DefaultValues is called.
  EXPECT_EQ(rr.material(), nullptr);
}

TEST(RoundedRectSetup, CreationTakesTheRoundedRectMaterial) {
  ContentRoot content(SNAKE_CONTENT_DIR);
  RoundedRectRig rig;
  ASSERT_NE(rig.graphic->material(), nullptr);
  EXPECT_EQ(rig.graphic->material()->name(), RoundedRect::kMaterialName);
  EXPECT_EQ(rig.graphic->material()->shader(), "rounded_rect");
}

TEST(RoundedRectSetup, WithoutTheMaterialAssetTheGraphicHasNoMaterial) {
  // Declared before the ContentRoot, so it is destroyed after it and the folder object outlives
  // its use as the root.
  testing_support::TempDir empty;
  ContentRoot content(empty.path());
  RoundedRectRig rig;
  EXPECT_EQ(rig.graphic->material(), nullptr);
}

TEST(RoundedRectSetup, DefaultValuesResetsSettingsKeepsFillStyleAndAssignsTheMaterial) {
  ContentRoot content(SNAKE_CONTENT_DIR);
  RoundedRect rr;
  // Every setting that ExpectDefaultSettings checks is moved off its default here, so a field the
  // reset forgot would fail.
  rr.fillColor = {0.1f, 0.2f, 0.3f, 0.4f};
  rr.borderColor = {1, 1, 0, 1};
  rr.shadowColor = {1, 0, 0, 1};
  rr.borderThickness = 8;
  rr.roundedValue = 2;
  rr.shadowBlur = 1;
  rr.shadowOffset = {-3, 3};
  rr.shadowScale = 4;
  rr.enableShadow = true;
  rr.enableBorder = false;
  rr.manualShadowScale = true;
  rr.applySpriteToBorder = true;
  rr.fillStyle = RoundedRect::FillStyle::VerticalBackwards;
  rr.DefaultValues();
  ExpectDefaultSettings(rr);
  EXPECT_EQ(rr.fillStyle, RoundedRect::FillStyle::VerticalBackwards);
  ASSERT_NE(rr.material(), nullptr);
  EXPECT_EQ(rr.material()->name(), RoundedRect::kMaterialName);
}

TEST(RoundedRectSetup, SceneFilesAuthorEveryFieldByName) {
  ContentRoot content(SNAKE_CONTENT_DIR);
  SceneTestContext ctx;
  // The values differ from the constructor defaults, so a field that was not read would show. The
  // colour written as "#FF0000" has no alpha and must load as opaque, and the fill style is given
  // by its name.
  ctx.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Card", "components": [
        {"type": "RectLayout", "sizeDelta": [200, 80]},
        {"type": "RoundedRect", "color": [1, 1, 1, 0.5], "fillAmount": 0.25, "material": null,
         "fillColor": [0.5, 0.25, 1, 1], "borderColor": "#FF0000", "shadowColor": [0, 0, 1, 0.25],
         "borderThickness": 2, "roundedValue": 12, "shadowBlur": 6, "shadowOffset": [1, -2], "shadowScale": 4,
         "enableShadow": true, "enableBorder": false, "manualShadowScale": true, "applySpriteToBorder": true,
         "fillStyle": "VerticalBackwards"}]}]}]})");
  engine::SceneObject* card = ctx.scene().Find("Canvas/Card");
  ASSERT_NE(card, nullptr);
  const auto* rr = card->GetComponent<RoundedRect>();
  ASSERT_NE(rr, nullptr);
  EXPECT_EQ(rr->color(), (ColorF{1, 1, 1, 0.5f}));
  EXPECT_EQ(rr->fillAmount(), 0.25f);
  EXPECT_EQ(rr->fillColor, (ColorF{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(rr->borderColor, (ColorF{1, 0, 0, 1}));
  EXPECT_EQ(rr->shadowColor, (ColorF{0, 0, 1, 0.25f}));
  EXPECT_EQ(rr->borderThickness, 2.0f);
  EXPECT_EQ(rr->roundedValue, 12.0f);
  EXPECT_EQ(rr->shadowBlur, 6.0f);
  EXPECT_EQ(rr->shadowOffset, (Vec2{1, -2}));
  EXPECT_EQ(rr->shadowScale, 4.0f);
  EXPECT_TRUE(rr->enableShadow);
  EXPECT_FALSE(rr->enableBorder);
  EXPECT_TRUE(rr->manualShadowScale);
  EXPECT_TRUE(rr->applySpriteToBorder);
  EXPECT_EQ(rr->fillStyle, RoundedRect::FillStyle::VerticalBackwards);
  // The creation hook runs after the authored values: the material is the rounded-rectangle one.
  ASSERT_NE(rr->material(), nullptr);
  EXPECT_EQ(rr->material()->name(), RoundedRect::kMaterialName);
}

TEST(RoundedRectSetup, AnUnnamedFillStyleNumberLoadsAndDrawsTheWholeRectangle) {
  SceneTestContext ctx;
  // An amount of 0.5 would halve the rectangle under a real fill direction. Style 7 has no name,
  // so the right edge must stay at 50 with a texture coordinate of 1.
  ctx.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Card", "components": [
        {"type": "RectLayout", "sizeDelta": [100, 40]},
        {"type": "RoundedRect", "fillAmount": 0.5, "fillStyle": 7}]}]}]})");
  auto* rr = ctx.scene().Find("Canvas/Card")->GetComponent<RoundedRect>();
  ASSERT_NE(rr, nullptr);
  EXPECT_EQ(static_cast<int>(rr->fillStyle), 7);
  const engine::UIMeshBuilder& mesh = rr->Mesh();
  // Eight vertices are the body and the border; the shadow is off by default.
  ASSERT_EQ(mesh.vertexCount(), 8);
  EXPECT_EQ(mesh.vertices()[0].position, (Vec3{-50, -20, 0}));
  EXPECT_EQ(mesh.vertices()[2].position, (Vec3{50, 20, 0}));
  EXPECT_EQ(mesh.vertices()[2].uv0, (Vec2{1, 1}));
}

TEST(RoundedRectSetup, TheShowcaseSceneLoadsWithTheMaterialOnEveryRoundedRect) {
  ContentRoot content(SNAKE_CONTENT_DIR);
  SceneTestContext ctx;
  ctx.LoadSceneFile("scenes/rounded_rects.json");
  ctx.RunFrame();
  // Loading and one frame must both pass without a recorded fault, so this comes after RunFrame.
  EXPECT_EQ(engine::services.faults.count(), 0);
  engine::SceneObject* canvas = ctx.scene().Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  int found = 0;
  // Looks at the canvas's direct children only, and skips those without a RoundedRect.
  for (engine::Transform* child : canvas->transform().children()) {
    auto* rr = child->object().GetComponent<RoundedRect>();
    if (!rr) continue;
    ++found;
    ASSERT_NE(rr->material(), nullptr) << child->object().name();
    EXPECT_EQ(rr->material()->shader(), "rounded_rect") << child->object().name();
  }
  // Keeps the test from passing on a scene where the loop matched nothing.
  EXPECT_GT(found, 0);
}

}  // namespace
