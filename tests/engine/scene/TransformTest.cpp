/*
 * Checks how transforms find children by path, keep or combine poses under a parent, and refuse a
 * missing child or a loop of parents. Each test builds a small tree in its own SceneTestContext,
 * changes it through the transforms, and reads back world or local values. Poses that went through
 * rotation and scale are compared with a small tolerance, identities and refusals exactly.
 */
#include <gtest/gtest.h>

#include "PromiseCatcher.h"
#include "SceneTestContext.h"
#include "engine/scene/AuthoringFault.h"

using namespace snake;

namespace {
using testing_support::SceneTestContext;

// Compares each axis by itself. The tolerance is needed because a pose turned into a parent's
// space and back picks up float rounding.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, FindWalksChildNamesAndTakesTheFirstChildOfEachName) {
  SceneTestContext ctx;
  auto& snake = ctx.Create("Snake");
  auto& anchor = ctx.Create("HeadAnchor", &snake);
  auto& head = ctx.Create("Head", &anchor);
  auto& twin = ctx.Create("HeadAnchor", &snake);  // a later child of the same name
  ctx.Create("Eye", &twin);
  ctx.Create("", &snake);  // an unnamed child is reached only by an empty name

  // An expected null means that the path leads nowhere. Otherwise the very object is compared,
  // which tells the two children named HeadAnchor apart.
  struct Case {
    const char* path;
    const engine::SceneObject* found;
  };
  const Case cases[] = {
      {"", &snake},
      {"HeadAnchor", &anchor},
      {"HeadAnchor/Head", &head},
      {"HeadAnchor/", &anchor},     // a trailing slash names nothing more
      {"HeadAnchor/Eye", nullptr},  // the first HeadAnchor has no Eye; the twin is not tried
      {"Head", nullptr},            // only children, not grandchildren
      {"HeadAnchor/Head/Nose", nullptr},
      {"headanchor", nullptr},  // names are compared exactly
      {"/HeadAnchor", nullptr},
      {"HeadAnchor//Head", nullptr},
  };
  for (const Case& c : cases) {
    engine::Transform* t = snake.transform().Find(c.path);
    // Find gives a transform and the table holds objects, so a null result has to be sorted out
    // before object() is called.
    EXPECT_EQ(c.found, t ? &t->object() : nullptr) << '"' << c.path << '"';
  }
  EXPECT_EQ(&head, ctx.scene().Find("Snake/HeadAnchor/Head")) << "the scene walks from its roots the same way";
  // An empty path from a transform is that transform itself, but the scene has no starting object
  // to give back.
  EXPECT_EQ(nullptr, ctx.scene().Find(""));
  // HeadAnchor exists only below Snake, and the first name in a scene path has to be a root's.
  EXPECT_EQ(nullptr, ctx.scene().Find("HeadAnchor"));
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
  SceneTestContext ctx;
  auto& a = ctx.Create("A");
  a.transform().SetPosition({1, 2, 3});
  a.transform().SetRotation(Quat::Euler(0, 0, 90));
  a.transform().SetLocalScale({2, 2, 2});
  auto& b = ctx.Create("B");
  b.transform().SetPosition({-4, 5, 0.5f});
  b.transform().SetRotation(Quat::Euler(10, 20, 30));

  // Taken before the move, as the values that every later check is measured against.
  const Vec3 worldPos = b.transform().position();
  const Vec3 worldUp = b.transform().up();
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), worldPos);
  ExpectNear(b.transform().up(), worldUp);
  // A is scaled by 2, so B's local scale has to become 0.5 for its world scale to stay at 1.
  ExpectNear(b.transform().lossyScale(), {1, 1, 1});

  // Moving the parent carries the child.
  a.transform().Translate({0, 10, 0});
  ExpectNear(b.transform().position(), worldPos + Vec3{0, 10, 0});

  b.transform().SetParent(nullptr);
  ExpectNear(b.transform().position(), worldPos + Vec3{0, 10, 0});
  ExpectNear(b.transform().up(), worldUp);
  // Once detached, B is listed among the scene's roots again, in last place.
  EXPECT_EQ(ctx.scene().roots().back(), &b.transform());
}

TEST(Transform, LocalPoseUnderARotatedParent) {
  SceneTestContext ctx;
  auto& parent = ctx.Create("Parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Quat::Euler(0, 0, 90));
  auto& child = ctx.Create("Child", &parent);
  // Turned with the parent, {0, 1, 0} becomes {-1, 0, 0}; adding the parent's position {10, 0, 0}
  // gives {9, 0, 0}.
  child.transform().SetLocalPosition({0, 1, 0});
  // Local +Y of a parent turned 90 degrees about Z points to world -X.
  ExpectNear(child.transform().position(), {9, 0, 0});
  // The child has no rotation of its own, so its up direction is the parent's turn alone, without
  // the parent's position.
  ExpectNear(child.transform().up(), {-1, 0, 0});
}

TEST(Transform, SettingPositionAndRotationTogetherIsSettingThemOneAfterTheOther) {
  SceneTestContext ctx;
  auto& parent = ctx.Create("Parent");
  parent.transform().SetPosition({10, -3, 2});
  parent.transform().SetRotation(Quat::Euler(20, 0, 75));
  // Uneven scale on top of a rotation and an offset, so that a shortcut ignoring any part of the
  // parent's pose would give different local values.
  parent.transform().SetLocalScale({1.5f, 0.5f, 2});
  auto& together = ctx.Create("Together", &parent);
  auto& apart = ctx.Create("Apart", &parent);
  const Vec3 position{1.25f, 7.5f, -0.75f};
  const Quat rotation = Quat::Euler(0, 0, 33);
  together.transform().SetPositionAndRotation(position, rotation);
  apart.transform().SetPosition(position);
  apart.transform().SetRotation(rotation);
  // Compared directly and not through ExpectNear: the combined call must give the same local pose
  // as the two single ones, not just a close one.
  EXPECT_EQ(together.transform().localPosition(), apart.transform().localPosition());
  EXPECT_EQ(together.transform().localRotation(), apart.transform().localRotation());
}

TEST(Transform, ChildrenAreOrderedAndAMissingOneIsAnAuthoringFault) {
  SceneTestContext ctx;
  auto& root = ctx.Create("Level");
  auto& c0 = ctx.Create("Start", &root);
  auto& c1 = ctx.Create("Path", &root);
  EXPECT_EQ(&root.transform().GetChild(0), &c0.transform());
  EXPECT_EQ(&root.transform().GetChild(1), &c1.transform());
  // With two children the valid indices are 0 and 1. Just past the end and below zero both throw
  // instead of giving back a null.
  EXPECT_THROW(root.transform().GetChild(2), engine::AuthoringFault);
  EXPECT_THROW(root.transform().GetChild(-1), engine::AuthoringFault);
}

TEST(Transform, CannotBecomeItsOwnAncestor) {
  SceneTestContext ctx;
  auto& a = ctx.Create("A");
  auto& b = ctx.Create("B", &a);
  testing_support::PromiseCatcher caught;  // a broken promise, which the test build stops at
  // The catcher has to be in place before this call, or a build with asserts on would end the
  // whole test program here. The checks after it then see the tree unchanged, with B still under
  // A.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(caught.count(), testing_support::Caught(1));
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

}  // namespace
