#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/BulletMemory.h"

using namespace snake;

namespace {
using namespace physics_test;

// Landing and taking off moves the snake's spheres between its body and the static world; each
// move frees and makes Bullet's broadphase entries. Once the pool has grown, that takes nothing
// more from the heap.
TEST(BulletMemory, CollidersMovingBetweenABodyAndTheWorldReuseFreedBlocks) {
  if (!engine::bullet::RecyclingAllocatorInUse()) GTEST_SKIP() << "sanitizer build: Bullet uses the heap directly";
  SceneTestContext ctx;
  // A kinematic body, so the scene repeats itself exactly: only the regrouping changes anything.
  engine::RigidBody& body = AddBall(ctx, "Body", {0, 0.5f, 0});
  body.isKinematic = true;
  std::vector<engine::SceneObject*> members;
  for (int i = 0; i < 12; ++i) {
    members.push_back(&AddBox(ctx, "Member", {static_cast<float>(i) - 6.0f, 2, 0}, {0.5f, 0.5f, 0.5f}).object());
  }
  auto regroup = [&](bool onBody) {
    for (engine::SceneObject* m : members) m->transform().SetParent(onBody ? &body.transform() : nullptr);
    Tick(ctx);
  };
  for (int i = 0; i < 20; ++i) regroup(i % 2 == 0);
  const std::uint64_t grown = engine::bullet::HeapBlocksTaken();
  EXPECT_GT(grown, 0u);
  for (int i = 0; i < 300; ++i) regroup(i % 2 == 0);
  EXPECT_EQ(engine::bullet::HeapBlocksTaken(), grown);
}

// With no world left, the pool gives its slabs back (as it does at exit, so that a leak checker
// sees a clean end), and a world made afterwards grows it again.
TEST(BulletMemory, WithNoWorldLeftTheSlabsGoBackAndANewWorldStillRuns) {
  if (!engine::bullet::RecyclingAllocatorInUse()) GTEST_SKIP() << "sanitizer build: Bullet uses the heap directly";
  {
    SceneTestContext ctx;
    AddBall(ctx, "Ball", {0, 2, 0});
    Tick(ctx);
    EXPECT_EQ(engine::bullet::ReleaseUnusedMemory(), 0u) << "slabs in use were given back";
  }
  EXPECT_GT(engine::bullet::ReleaseUnusedMemory(), 0u);
  EXPECT_EQ(engine::bullet::ReleaseUnusedMemory(), 0u);
  SceneTestContext ctx;
  engine::RigidBody& ball = AddBall(ctx, "Ball", {0, 2, 0});
  for (int i = 0; i < 10; ++i) Tick(ctx);
  EXPECT_LT(ball.transform().position().y, 2.0f) << "the new world does not simulate";
}

}  // namespace
