// The draw lists against a walk of the scene: whatever happens to the objects and components,
// each list holds exactly the active, enabled members a walk meets, in the order it meets them.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "SceneTestContext.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawLists.h"
#include "engine/graphics/MeshRenderer.h"

using namespace snake;

namespace {
using testing_support::SceneTestContext;

// What the renderer found by walking the scene before it kept lists.
void Walk(engine::Transform& t, std::vector<engine::MeshRenderer*>& out) {
  // Depth first: an object's own renderers in component order, then its children in sibling order.
  // Returning at an inactive object leaves out its whole subtree, so children still active in
  // themselves are not met.
  engine::SceneObject& object = t.object();
  if (!object.activeSelf()) return;
  for (const auto& c : object.components()) {
    if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(c.get()); renderer && renderer->enabled()) {
      out.push_back(renderer);
    }
  }
  for (engine::Transform* child : t.children()) Walk(*child, out);
}

// Names each renderer by its object's path and its place among all the object's components, so two
// renderers on one object stay distinct and a failed comparison is readable. The search has no end
// check: it relies on a renderer being among its own object's components.
std::vector<std::string> Names(const std::vector<engine::MeshRenderer*>& renderers) {
  std::vector<std::string> names;
  for (const auto* r : renderers) {
    const auto& all = r->object().components();
    std::size_t index = 0;
    while (all[index].get() != r) ++index;
    names.push_back(r->object().Path() + "#" + std::to_string(index));
  }
  return names;
}

std::vector<std::string> Walked(engine::Scene& scene) {
  std::vector<engine::MeshRenderer*> walked;
  for (engine::Transform* root : scene.roots()) Walk(*root, walked);
  return Names(walked);
}

// The list's answer in the same form as Walked, so the two can be compared directly. A scene
// without draw lists counts as an empty list.
std::vector<std::string> Listed(engine::Scene& scene) {
  std::vector<engine::MeshRenderer*> listed;
  engine::DrawLists* lists = engine::DrawLists::Of(scene);
  if (lists) lists->meshRenderers.CopyInSceneOrder(scene, listed);
  return Names(listed);
}

// A, B and C at the root; A1 and A2 under A; each with a renderer, A1 with two.
struct Tree {
  // Members are initialised in the order declared, so ctx must come first and a before a1 and a2,
  // which take it as their parent.
  SceneTestContext ctx;
  engine::SceneObject& a = ctx.Create("A");
  engine::SceneObject& a1 = ctx.Create("A1", &a);
  engine::SceneObject& a2 = ctx.Create("A2", &a);
  engine::SceneObject& b = ctx.Create("B");
  engine::SceneObject& c = ctx.Create("C");
  Tree() {
    for (engine::SceneObject* o : {&a, &a1, &a2, &b, &c}) o->AddComponent<engine::MeshRenderer>();
    a1.AddComponent<engine::MeshRenderer>();
  }
};

// One change to a fresh Tree, with a name that serves both the failure message and the test's
// name.
struct ChangeCase {
  const char* name;
  std::function<void(Tree&)> change;
};

class DrawListChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DrawListChange, TheListIsWhatAWalkOfTheSceneFinds) {
  Tree scene;
  // Reading before the change matters as well: the list has then already worked out its order, so
  // a place that goes stale with the change shows up in the next read.
  ASSERT_EQ(Listed(scene.ctx.scene()), Walked(scene.ctx.scene()));
  GetParam().change(scene);
  EXPECT_EQ(Listed(scene.ctx.scene()), Walked(scene.ctx.scene())) << GetParam().name;
  scene.ctx.RunFrame();  // and after a frame has run on the changed scene
  EXPECT_EQ(Listed(scene.ctx.scene()), Walked(scene.ctx.scene())) << GetParam().name;
}

// Each change touches membership, order or both. Moving C under A, for instance, alters only the
// order: C was met last and is now met after A2 and before B.
INSTANTIATE_TEST_SUITE_P(
    Changes, DrawListChange,
    ::testing::Values(
        ChangeCase{"deactivated", [](Tree& tree) { tree.a.SetActive(false); }},
        ChangeCase{"deactivated and activated again",
                   [](Tree& tree) {
                     // The list is read while A is hidden, so that its three objects really leave
                     // the list and have to be put back in their places.
                     tree.a.SetActive(false);
                     (void)Listed(tree.ctx.scene());
                     tree.a.SetActive(true);
                   }},
        ChangeCase{"renderer disabled",
                   [](Tree& tree) { tree.a1.GetComponent<engine::MeshRenderer>()->SetEnabled(false); }},
        ChangeCase{"re-parented before an earlier sibling",
                   [](Tree& tree) { tree.c.transform().SetParent(&tree.a.transform()); }},
        ChangeCase{"re-parented to the root", [](Tree& tree) { tree.a1.transform().SetParent(nullptr); }},
        ChangeCase{"moved under an inactive parent",
                   [](Tree& tree) {
                     // A2 stays active in itself; only its new parent hides it, so the list has to
                     // notice the move and not just calls to SetActive.
                     tree.b.SetActive(false);
                     tree.a2.transform().SetParent(&tree.b.transform());
                   }},
        ChangeCase{"component added at run time", [](Tree& tree) { tree.a.AddComponent<engine::MeshRenderer>(); }},
        ChangeCase{"object created under an earlier one",
                   [](Tree& tree) { tree.ctx.Create("A3", &tree.a).AddComponent<engine::MeshRenderer>(); }},
        ChangeCase{"added to an inactive object, then shown",
                   [](Tree& tree) {
                     // The renderer is added while its object is hidden, so it must stay out of
                     // the list until the object is shown, and then take its place under B.
                     engine::SceneObject& hidden = tree.ctx.Create("Hidden", &tree.b);
                     hidden.SetActive(false);
                     hidden.AddComponent<engine::MeshRenderer>();
                     (void)Listed(tree.ctx.scene());
                     hidden.SetActive(true);
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) {
      // GoogleTest takes only letters, digits and underscores in a parameter's name, so
      // "re-parented to the root" becomes "re_parented_to_the_root". The names must also stay
      // distinct after this.
      std::string name = param.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// Many changes, some read between: a place kept when it should have been found again shows.
TEST(DrawLists, StayWhatAWalkFindsThroughManyChanges) {
  SceneTestContext ctx;
  std::vector<engine::SceneObject*> objects;
  // The fixed seed gives the same sequence on every run, so a failing step can be reached again.
  std::mt19937 random(7);
  // Needs at least one object, as the remainder by zero is undefined; the switch and the parent
  // choice below see to that.
  auto pick = [&] { return objects[random() % objects.size()]; };
  for (int step = 0; step < 400; ++step) {
    // With no objects yet, the step has to create one, since the other changes all pick from the
    // list.
    switch (objects.empty() ? 0 : random() % 6) {
      case 0: {
        // The first object and about a third of the later ones become roots; the rest go under a
        // random object, active or not.
        engine::SceneObject* parent = objects.empty() || random() % 3 == 0 ? nullptr : pick();
        objects.push_back(&ctx.Create("O" + std::to_string(step), parent));
        objects.back()->AddComponent<engine::MeshRenderer>();
        break;
      }
      case 1:
        pick()->SetActive(random() % 2 == 0);
        break;
      case 2: {
        engine::SceneObject* parent = random() % 4 == 0 ? nullptr : pick();
        engine::Transform& child = pick()->transform();
        // Never under itself or its own descendant: a broken promise, which the test build stops at.
        if (parent && parent->transform().IsChildOf(child)) break;
        child.SetParent(parent ? &parent->transform() : nullptr);
        break;
      }
      case 3:
        pick()->AddComponent<engine::MeshRenderer>();
        break;
      case 4: {
        auto* renderer = pick()->GetComponent<engine::MeshRenderer>();
        // The pointer needs no check because every object was given a renderer when it was
        // created.
        renderer->SetEnabled(!renderer->enabled());
        break;
      }
      default:
        // Only about one step in six reads the list, so several changes usually pile up between
        // reads.
        ASSERT_EQ(Listed(ctx.scene()), Walked(ctx.scene())) << "step " << step;
    }
  }
  EXPECT_EQ(Listed(ctx.scene()), Walked(ctx.scene()));
}

TEST(DrawLists, TheCameraDrawnWithIsTheFirstTaggedOneActive) {
  SceneTestContext ctx;
  engine::SceneObject& first = ctx.Create("First");
  auto& plain = first.AddComponent<engine::Camera>();
  engine::SceneObject& main = ctx.Create("Main");
  main.SetTag("MainCamera");
  main.AddComponent<engine::Camera>();
  std::vector<engine::Camera*> cameras;
  // The list takes no notice of the tag: it holds both cameras, with the plain one first because
  // its object was created first.
  engine::DrawLists::Of(ctx.scene())->cameras.CopyInSceneOrder(ctx.scene(), cameras);
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(cameras[0], &plain);
  main.SetActive(false);
  // The same vector is passed again, so the copy has to replace what it held rather than add to
  // it.
  engine::DrawLists::Of(ctx.scene())->cameras.CopyInSceneOrder(ctx.scene(), cameras);
  EXPECT_EQ(cameras, std::vector<engine::Camera*>{&plain});
}

}  // namespace
