/*
 * Loads scenes from JSON text and fixture files and checks the live objects that result: field
 * values, references, prefab overrides, template copies and scene reloads. The fixture sets the
 * content root and registers the probe types before a test loads anything. References are authored
 * as object paths, and the tests compare the resolved pointers with objects found in the scene.
 */
#include <gtest/gtest.h>

#include "FieldProbe.h"
#include "SceneTestContext.h"

using namespace snake;

namespace {
using io_test::FieldProbe;
using testing_support::HookRecorder;
using testing_support::SceneTestContext;

class SceneLoader : public testing::Test {
 protected:
  void SetUp() override {
    engine::services.content.SetRoot(testing_support::FixturesDir());
    io_test::RegisterFieldProbe();
  }
  SceneTestContext ctx;
};

// The recorder names "Other", which stands later in the text than the probe, so references have to
// be resolved after the objects are made, not while reading them.
TEST_F(SceneLoader, FillsAuthoredFieldsAndKeepsDefaultsOfTheRest) {
  ctx.LoadSceneText(R"({
    "settings": {"layers": {"8": "Platform", "9": "Snake"}},
    "objects": [
      {"name": "Manager", "tag": "GameController", "layer": "Snake", "position": [1, 2, 3],
       "components": [{"type": "FieldProbe", "speed": 4.5, "flag": true, "label": "hello",
                       "offset": [1, 0, -1], "tint": "#FF800040", "mask": ["Platform", 0],
                       "mode": "Fast", "self": "Manager", "visual": "Manager/Child",
                       "recorder": "Other", "levels": ["Other", "Manager/Child", null]}],
       "children": [{"name": "Child", "active": false}]},
      {"name": "Other", "components": [{"type": "HookRecorder", "label": "other"}]}
    ]})");
  engine::SceneObject* manager = ctx.scene().Find("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->tag(), "GameController");
  // The object authors its layer by name; the settings block maps "Snake" to 9.
  EXPECT_EQ(manager->layer(), 9);
  EXPECT_EQ(manager->transform().localPosition(), (Vec3{1, 2, 3}));
  auto* probe = manager->GetComponent<FieldProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->speed, 4.5f);
  EXPECT_EQ(probe->count, 3);  // not authored: constructor default
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->label, "hello");
  EXPECT_EQ(probe->offset, (Vec3{1, 0, -1}));
  // The colour's digits run red, green, blue, alpha: FF is 255, 80 is 128, 00 is 0 and 40 is 64.
  EXPECT_EQ(probe->tint.ToRgba8(), (Rgba8{255, 128, 0, 64}));
  // A mask may mix names and numbers: "Platform" is layer 8 and sets bit 8, the plain 0 sets bit
  // 0, giving 257.
  EXPECT_EQ(probe->mask.bits, (1u << 8) | 1u);
  EXPECT_EQ(probe->mode, io_test::Mode::Fast);
  EXPECT_EQ(probe->self.ptr(), manager);
  EXPECT_EQ(probe->visual.ptr(), &ctx.scene().Find("Manager/Child")->transform());
  EXPECT_EQ(probe->recorder->label, "other");
  ASSERT_EQ(probe->levels.Count(), 3);
  EXPECT_EQ(probe->levels[1].ptr(), ctx.scene().Find("Manager/Child"));
  // An authored null keeps its slot, which is why the count above is 3, but refers to nothing.
  EXPECT_FALSE(probe->levels[2]);
  EXPECT_FALSE(ctx.scene().Find("Manager/Child")->activeSelf());
}

TEST_F(SceneLoader, APrefabInstanceTakesItsOverridesAndResolvesItsOwnPaths) {
  ctx.LoadSceneText(R"({"objects": [
      {"name": "Levels", "children": [
        {"prefab": "prefabs/nested_level.json", "name": "Level01", "position": [0, 0, 0]},
        {"prefab": "prefabs/probe_sphere.json", "name": "Sphere", "position": [3, 0, 0]}]}]})");
  auto* level = ctx.scene().Find("Levels/Level01");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->transform().GetChild(2).localScale().y, 40.0f);
  auto* sphere = ctx.scene().Find("Levels/Sphere");
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->transform().localPosition(), (Vec3{3, 0, 0}));  // the override wins
  auto* probe = sphere->GetComponent<FieldProbe>();
  EXPECT_EQ(probe->self.ptr(), sphere);  // "." is the prefab's root
  EXPECT_EQ(probe->visual.ptr(), &sphere->transform().GetChild(0));
}

TEST_F(SceneLoader, InstantiatesATemplateAtItsOwnPoseAtTheRoot) {
  ctx.LoadSceneText(R"({"objects": [
      {"name": "Spawner", "components": [{"type": "FieldProbe", "spawn": "prefabs/probe_sphere.json"}]}]})");
  auto* spawner = ctx.scene().Find("Spawner")->GetComponent<FieldProbe>();
  ASSERT_FALSE(spawner->spawn.empty());
  engine::SceneObject& a = engine::Instantiate(ctx.scene(), spawner->spawn);
  engine::SceneObject& b = engine::Instantiate(ctx.scene(), spawner->spawn);
  EXPECT_NE(&a, &b);
  // The copy goes to the root of the scene, not under the Spawner whose field held the template.
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(a.transform().position(), (Vec3{0, 5, 0}));
  EXPECT_NEAR(a.transform().eulerAngles().z, 45.0f, 1e-3f);
  // Each copy's references point into that copy.
  EXPECT_EQ(b.GetComponent<FieldProbe>()->visual.ptr(), &b.transform().GetChild(0));
  EXPECT_EQ(b.GetComponent<FieldProbe>()->speed, 2.5f);
}

TEST_F(SceneLoader, AnEmptyTemplateIsAnAuthoringFault) {
  engine::Template none;
  EXPECT_THROW(engine::Instantiate(ctx.scene(), none), engine::AuthoringFault);
}

// Keeps a static pointer to the latest instance. Nothing in the struct clears it; it is renewed
// when a new instance's Created overwrites it.
struct Single : engine::Component {
  static inline Single* ins = nullptr;
  int touched = 0;
  void Created() override { ins = this; }
};

TEST_F(SceneLoader, SceneReloadGivesFreshComponentsAndFreshStatics) {
  engine::services.types.Register<Single>("Single");
  auto& scenes = engine::services.scenes;
  scenes.SetBuildList({{"scenes/single.json", false}});
  scenes.LoadFirst();
  Single* first = Single::ins;
  ASSERT_NE(first, nullptr);
  // Marks the old instance. The check after the reload reads this value and does not compare
  // addresses, since a new object may be given the memory of the old one.
  first->touched = 5;
  scenes.LoadScene(0);
  // LoadScene just asks for the change, so code running later in the same frame still sees the old
  // instance.
  EXPECT_EQ(Single::ins, first);  // not before the end of the frame
  ctx.RunFrame();
  ASSERT_NE(Single::ins, nullptr);
  EXPECT_EQ(Single::ins->touched, 0);
  // LoadFirst counts as one load and the reload as the second.
  EXPECT_EQ(scenes.loadsDone(), 2);
  EXPECT_EQ(engine::services.scenes.current()->Find("Single")->GetComponent<Single>(), Single::ins);
}

}  // namespace
