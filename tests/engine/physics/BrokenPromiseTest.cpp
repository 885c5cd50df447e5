// The physics world's promises: a collider or body joins once and leaves once, and only one in
// the world tells it of a change. Each broken one stops the test build; a release build takes the
// way out and the world stays as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsTestScene.h"
#include "PromiseCatcher.h"
#include "engine/physics/detail/PhysicsWorldMembers.h"

using namespace snake;

namespace {
using namespace physics_test;
using testing_support::Caught;
using testing_support::PromiseCatcher;

constexpr Vec3 kDown{0, -1, 0};
constexpr engine::LayerMask kAll{};

class BoxJoiningTwice : public engine::BoxCollider {
 public:
  void JoinAgain() { Created(); }
};

class BodyJoiningTwice : public engine::RigidBody {
 public:
  void JoinAgain() { Created(); }
};

bool HitsAt(SceneTestContext& ctx, float x) {
  return World(ctx).Raycast({x, 10, 0}, kDown, 20, kAll);
}

// A box at x = 0 taken out of the world by hand, as only its own leaving should.
engine::BoxCollider& RemovedBox(SceneTestContext& ctx) {
  engine::BoxCollider& box = AddBox(ctx, "Box", {0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(HitsAt(ctx, 0));
  engine::PhysicsWorldMembers::Remove(World(ctx), box);
  return box;
}

struct BrokenPromise {
  const char* name;
  const char* firstMessage;
  int broken;  // how many times the case breaks a promise, the box's own leaving at the end included
  // Breaks the promise, then checks what the way out left.
  std::function<void(SceneTestContext&)> run;
};

const BrokenPromise kPromises[] = {
    {"a collider joins twice", "a collider joins a world once", 1,
     [](SceneTestContext& ctx) {
       engine::SceneObject& object = ctx.Create("Box");
       auto& box = object.AddComponent<BoxJoiningTwice>();
       EXPECT_TRUE(HitsAt(ctx, 0));
       box.JoinAgain();
       object.transform().SetPosition({5, 0, 0});
       EXPECT_FALSE(HitsAt(ctx, 0)) << "no second record left behind where it was";
       EXPECT_TRUE(HitsAt(ctx, 5));
       Tick(ctx, 3);
     }},
    {"a body joins twice", "a rigid body joins a world once", 2,
     [](SceneTestContext& ctx) {
       engine::SceneObject& object = ctx.Create("Ball");
       object.AddComponent<engine::SphereCollider>();
       auto& body = object.AddComponent<BodyJoiningTwice>();
       Tick(ctx);
       body.JoinAgain();
       Tick(ctx, 10);
       EXPECT_NEAR(body.velocity().y, engine::PhysicsWorld::kGravity.y * 11 * engine::Time::kFixedDeltaTime, 1e-3f);
       // Leaving once takes it out: no second record goes on carrying it (its own leaving at the
       // end then finds it gone).
       engine::PhysicsWorldMembers::Remove(World(ctx), body);
       const Vec3 left = object.transform().position();
       Tick(ctx, 10);
       EXPECT_EQ(object.transform().position(), left);
     }},
    {"a collider leaves twice", "only a collider in the world leaves it", 2,
     [](SceneTestContext& ctx) {
       engine::BoxCollider& box = RemovedBox(ctx);
       engine::PhysicsWorldMembers::Remove(World(ctx), box);
       EXPECT_FALSE(HitsAt(ctx, 0));
       Tick(ctx, 3);
     }},
    {"a body leaves twice", "only a rigid body in the world leaves it", 2,
     [](SceneTestContext& ctx) {
       engine::RigidBody& body = AddBall(ctx, "Ball", {0, 0, 0});
       engine::PhysicsWorldMembers::Remove(World(ctx), body);
       engine::PhysicsWorldMembers::Remove(World(ctx), body);
       Tick(ctx, 3);
       EXPECT_EQ(body.transform().position(), (Vec3{0, 0, 0})) << "out of the world, nothing moves it";
     }},
    {"a collider out of the world says it moved", "only a collider in the world says it moved", 2,
     [](SceneTestContext& ctx) {
       RemovedBox(ctx).transform().SetPosition({3, 0, 0});
       EXPECT_FALSE(HitsAt(ctx, 0));
       EXPECT_FALSE(HitsAt(ctx, 3));
     }},
    {"a collider out of the world says its fields changed", "only a collider in the world says its fields changed", 2,
     [](SceneTestContext& ctx) {
       RemovedBox(ctx).size = Vec3{8, 1, 8};
       EXPECT_FALSE(HitsAt(ctx, 3));
     }},
    {"a collider out of the world says it changed", "only a collider in the world says it changed", 2,
     [](SceneTestContext& ctx) {
       RemovedBox(ctx).object().SetLayer(3);
       EXPECT_FALSE(HitsAt(ctx, 0));
       Tick(ctx, 3);
     }},
};

TEST(PhysicsBrokenPromiseDeathTest, EachStopsTheTestBuildWithItsMessage) {
  if (!snake::kAssertsOn) GTEST_SKIP() << "this build takes the way out";
  for (const BrokenPromise& p : kPromises) {
    SCOPED_TRACE(p.name);
    EXPECT_DEATH(
        {
          SceneTestContext ctx;
          p.run(ctx);
        },
        std::string("assertion failed: ") + p.firstMessage);
  }
}

TEST(PhysicsBrokenPromise, EachTakesItsWayOutInARelease) {
  for (const BrokenPromise& p : kPromises) {
    SCOPED_TRACE(p.name);
    PromiseCatcher caught;
    {
      SceneTestContext ctx;
      p.run(ctx);
    }
    EXPECT_EQ(caught.count(), Caught(p.broken));
    if (caught.count() > 0) {
      EXPECT_EQ(caught.messages().front(), p.firstMessage);
    }
  }
}

}  // namespace
