// The trail of body spheres: when a sphere is dropped, how the chain is trimmed, and the pool the
// spheres come from.

#include <gtest/gtest.h>

#include <vector>

#include "PlayerControllerTestAccess.h"
#include "SnakeCourse.h"

using namespace snake;

namespace {
using game::PlayerControllerTestAccess;
using player_test::Near;
using player_test::Painted;
using player_test::Settings;
using player_test::SnakeCourse;

// The distance has to exceed minSphereDis, not just reach it: with the head at y 0.5 and prevPos
// at y 0 the distance is exactly 0.5 and nothing drops.
TEST(BodyChain, ASphereDropsOnlyOnceTheHeadIsFartherThanMinSphereDis) {
  struct Case {
    float below;  // prevPos this far below the head; minSphereDis is 0.5
    bool drops;
  };
  for (const Case& c : {Case{0.5f, false}, Case{0.5001f, true}}) {
    SCOPED_TRACE(testing::Message() << "head " << c.below << " above prevPos");
    SnakeCourse s;
    const Vec3 head = s.head().position();
    ASSERT_EQ(head, (Vec3{0, 0.5f, 0}));
    const Vec3 prevPos = head - Vec3{0, c.below, 0};
    s.pc().prevPos = prevPos;
    s.pc().c = {0.1f, 0.2f, 0.3f, 1};
    const std::uint64_t rays = s.physics().raycastCount();

    // Called directly rather than through a tick, so the head stays at the distance set above.
    PlayerControllerTestAccess::SnakeMovement(s.pc());
    EXPECT_EQ(s.physics().raycastCount(), rays + 1) << "the ground is probed either way";
    if (!c.drops) {
      EXPECT_EQ(s.chainLength(), 1);
      EXPECT_EQ(s.click().playCount(), 0);
      EXPECT_EQ(s.pc().prevPos, prevPos);
      continue;
    }
    ASSERT_EQ(s.chainLength(), 2);
    engine::SceneObject& sphere = *s.pc().bodySphereList[1];
    EXPECT_TRUE(sphere.activeInHierarchy());
    EXPECT_TRUE(Near(sphere.transform().position(), s.anchor().position(), 1e-6f));
    EXPECT_EQ(Painted(sphere), (ColorF{0.1f, 0.2f, 0.3f, 1}));
    // The next distance is measured from where this sphere was dropped, which is the anchor's
    // position and not the head's.
    EXPECT_EQ(s.pc().prevPos, s.anchor().position());
    EXPECT_EQ(s.click().playCount(), 1);
  }
}

TEST(BodyChain, TheDroppedSphereTakesTheHeadAnchorsPose) {
  SnakeCourse s(Settings{{"rotSpeed", 10}});
  // The drag is 300 long (180 and 240 are its sides), so its direction is (-0.6, 0.8), the up
  // vector expected below.
  s.StartDrag({-180, 240});
  ASSERT_TRUE(s.TicksUntil([&] { return s.chainLength() == 3; }, 60));
  // The newest sphere was dropped in the step that just ran, before the head turned in it.
  const engine::Transform& newest = s.pc().bodySphereList[2]->transform();
  EXPECT_TRUE(Near(newest.up(), {-0.6f, 0.8f, 0}, 1e-4f)) << "turned to the heading";
  EXPECT_EQ(newest.parent(), nullptr) << "it stays where it was dropped";
}

// The head counts as a member, so a maximum of one leaves no room for body spheres. A dropped
// sphere goes back to the pool in the same step, which is why the next drop finds it free and the
// pool stays at one.
TEST(BodyChain, WithAMaximumOfOneEveryDropIsTrimmedAndOneSphereServesThemAll) {
  SnakeCourse s(Settings{{"bodySphereMax", 1}}, SnakeCourse::SnakeAt(8));
  s.StartDrag({0, 300});
  for (int i = 0; i < 40; ++i) {
    s.Ticks(1);
    ASSERT_EQ(s.chainLength(), 1) << "step " << i;
  }
  EXPECT_GE(s.click().playCount(), 5) << "every drop still clicks";
  ASSERT_EQ(s.pc().pooledSphere.Count(), 1);
  EXPECT_FALSE(s.pc().pooledSphere[0]->activeSelf());
}

TEST(BodyChain, AFullChainDropsItsOldestSphereForTheNewOne) {
  SnakeCourse s(Settings{{"bodySphereMax", 4}}, SnakeCourse::SnakeAt(8));
  s.StartDrag({0, 300});
  int trims = 0;
  for (int i = 0; i < 40; ++i) {
    // A copy, so the members before the step can still be compared by index after the list has
    // changed.
    const std::vector<engine::Ref<engine::SceneObject>> before = s.pc().bodySphereList.items();
    const int clicks = s.click().playCount();
    s.Ticks(1);
    const auto& after = s.pc().bodySphereList;
    ASSERT_LE(after.Count(), 4);
    // A click marks a drop. Steps without one, and drops made while the chain was still growing,
    // have no trim to check.
    if (s.click().playCount() == clicks || before.size() < 4) continue;
    ++trims;
    ASSERT_EQ(after.Count(), 4) << "step " << i;
    // Index 0 is the head and is never the one trimmed. The sphere at index 1 is the oldest: it
    // leaves, those at 2 and 3 move down by one, and the new sphere takes the last place.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[2]);
    EXPECT_EQ(after[2], before[3]);
    EXPECT_FALSE(before[1]->activeSelf()) << "the oldest went back to the pool";
    EXPECT_TRUE(after[3]->activeSelf());
  }
  EXPECT_GE(trims, 3);
  // The new sphere is taken while the three old ones are still active, so the pool needs a fourth.
  // Trimming first would free one in time and keep the pool at three.
  EXPECT_EQ(s.pc().pooledSphere.Count(), 4) << "the three of the chain and the one taken before the trim";
}

TEST(BodyChain, ThePoolGrowsByOneOnlyWhenNoSphereIsFreeAndReusesTheFirstFreeOne) {
  SnakeCourse s;
  game::PlayerController& pc = s.pc();
  // Taking a sphere does not reserve it. It is handed out inactive and counts as free until the
  // caller activates it, so two calls in a row return the same object.
  engine::SceneObject& a = pc.GetPooledSphere();
  EXPECT_EQ(pc.pooledSphere.Count(), 1);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(a.name(), "BodySphere");
  EXPECT_EQ(&pc.GetPooledSphere(), &a) << "still free";
  EXPECT_EQ(pc.pooledSphere.Count(), 1);

  a.SetActive(true);
  engine::SceneObject& b = pc.GetPooledSphere();
  EXPECT_NE(&b, &a);
  EXPECT_EQ(pc.pooledSphere.Count(), 2);
  b.SetActive(true);
  engine::SceneObject& c = pc.GetPooledSphere();
  c.SetActive(true);
  ASSERT_EQ(pc.pooledSphere.Count(), 3);

  // Active itself, but under an inactive parent: free.
  engine::SceneObject& shelf = s.ctx.Create("Shelf");
  shelf.SetActive(false);
  b.transform().SetParent(&shelf.transform());
  EXPECT_EQ(&pc.GetPooledSphere(), &b);
  // Now both a and b are free, and the search stops at a because it was made first.
  a.SetActive(false);
  EXPECT_EQ(&pc.GetPooledSphere(), &a) << "the first free one in the order of making";
  EXPECT_EQ(pc.pooledSphere.Count(), 3);
}

}  // namespace
