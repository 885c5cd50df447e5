/*
 * Checks which body a collider belongs to, and where it stands, as it is reparented, switched off,
 * scaled or gathered with many others. Rays cast straight down serve as the probe: the distance
 * gives the height of the surface, and the hit names the collider and its body. Many of the
 * queries follow a change with no tick between, so the world has to take the change in by the next
 * query. Other tests run ticks first, to see whether a collider moves with its body or holds it
 * up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestScene.h"

using namespace snake;

namespace {
using namespace physics_test;
using engine::RayHit;
using engine::RigidBody;

constexpr Vec3 kDown{0, -1, 0};
constexpr engine::LayerMask kAll{};

// What a ray straight down onto (x, z) from y = 10 meets.
RayHit HitBelow(SceneTestContext& ctx, float x, float z = 0.0f) {
  RayHit hit;
  // A miss is reported without ending the test, as ASSERT cannot be used in a function that
  // returns a value; the caller then gets a default hit.
  EXPECT_TRUE(World(ctx).Raycast({x, 10, z}, kDown, 20, kAll, &hit)) << "at x " << x;
  return hit;
}

TEST(ColliderAttachment, ASphereReparentedUnderABodyJoinsItAndIsStaticWhereItStandsWhenUnparented) {
  SceneTestContext ctx;
  RigidBody& body = AddBall(ctx, "Body", {0, 0, 0});
  // Without gravity only the velocity set below moves the body, so its heights can be worked out
  // exactly.
  body.useGravity = false;
  engine::SceneObject& extra = ctx.Create("Extra");
  extra.transform().SetPosition({2, 0, 0});
  auto& sphere = extra.AddComponent<engine::SphereCollider>();

  // With no body above it in the hierarchy the sphere is static: it is hit, but the hit names no
  // body.
  EXPECT_EQ(HitBelow(ctx, 2).rigidbody, nullptr);
  EXPECT_EQ(sphere.attachedRigidbody(), nullptr);

  extra.transform().SetParent(&body.transform());
  EXPECT_EQ(sphere.attachedRigidbody(), &body);
  const RayHit joined = HitBelow(ctx, 2);
  EXPECT_EQ(joined.collider, &sphere);
  EXPECT_EQ(joined.rigidbody, &body) << "seen by the next query, before any tick";

  body.SetVelocity({0, 1, 0});
  // 50 ticks of 0.02 s at 1 unit a second raise the body and the sphere by 1.
  Tick(ctx, 50);
  EXPECT_NEAR(extra.transform().position().y, 1.0f, 1e-3f) << "it moves with the body";
  // From y = 10 down to the top of a sphere of radius 0.5 centred at y = 1: 8.5.
  EXPECT_NEAR(HitBelow(ctx, 2).distance, 10.0f - 1.0f - 0.5f, 1e-3f);

  extra.transform().SetParent(nullptr);
  // Read after the unparenting and before the ticks, so that both a jump on leaving and a drift
  // afterwards would show, the jump in the ray's distance below.
  const Vec3 left = extra.transform().position();
  Tick(ctx, 50);
  EXPECT_EQ(extra.transform().position(), left) << "static where it stands";
  // Another second at the same speed: the body reaches 2 while the sphere stays at 1.
  EXPECT_NEAR(body.transform().position().y, 2.0f, 1e-3f) << "the body goes on without it";
  const RayHit alone = HitBelow(ctx, 2);
  EXPECT_EQ(alone.collider, &sphere);
  EXPECT_EQ(alone.rigidbody, nullptr);
  EXPECT_NEAR(alone.distance, 10.0f - 1.0f - 0.5f, 1e-3f);
}

TEST(ColliderAttachment, ColliderIsOutOfTheWorldWhileDisabledOrItsObjectInactive) {
  SceneTestContext ctx;
  engine::BoxCollider& box = AddBox(ctx, "Box", {0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll));

  // Two separate switches take the box out, the component's own and its object's. Each is tried
  // both ways, with no tick before the query.
  box.SetEnabled(false);
  EXPECT_FALSE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll));
  box.SetEnabled(true);
  EXPECT_TRUE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll));

  box.object().SetActive(false);
  EXPECT_FALSE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll));
  box.object().SetActive(true);
  EXPECT_TRUE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll));
}

TEST(ColliderAttachment, DeactivatedChildrenLeaveTheBodyAndNoLongerHoldItUp) {
  SceneTestContext ctx;
  // Its top is at y = 0 and it spans x 2.5 to 3.5, so it lies under the foot and not under the
  // body's own position.
  AddBox(ctx, "Ledge", {3, -0.5f, 0}, {1, 1, 1});
  engine::SceneObject& body = ctx.Create("Body");
  body.transform().SetPosition({0, 0.5f, 0});
  body.AddComponent<RigidBody>().constraints = 120;
  engine::SceneObject& foot = ctx.Create("Foot", &body);
  // At x = 3 and y = 0.5 the sphere of radius 0.5 just touches the ledge. The body has no other
  // collider, so this one alone carries it.
  foot.transform().SetLocalPosition({3, 0, 0});
  foot.AddComponent<engine::SphereCollider>();

  Tick(ctx, 30);
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f) << "standing on the ledge by its foot";

  foot.SetActive(false);
  Tick(ctx, 30);
  EXPECT_LT(body.transform().position().y, -0.5f) << "without the foot nothing holds it";
}

TEST(ColliderAttachment, ALongChainStandsOnTheGroundAndIsHitWhicheverWayItsCompoundIsKept) {
  // Past kCompoundTreeFrom colliders the body's compound keeps a tree of them; growing past that
  // and shrinking back must leave it standing and seen.
  SceneTestContext ctx;
  // The top is at y = 0, and x runs from -50 to 50, with the chain starting at -20.
  AddBox(ctx, "Ground", {0, -0.5f, 0}, {100, 1, 4});
  engine::SceneObject& body = ctx.Create("Chain");
  body.transform().SetPosition({-20, 0.5f, 0});
  body.AddComponent<RigidBody>().constraints = 120;
  std::vector<engine::SceneObject*> links;
  // Adds only the links still missing, so the second count enlarges the body already standing
  // instead of building a new one. Link i sits at local x = i.
  auto grow = [&](int count) {
    while (static_cast<int>(links.size()) < count) {
      engine::SceneObject& link = ctx.Create("Link", &body);
      link.transform().SetLocalPosition({static_cast<float>(links.size()), 0, 0});
      link.AddComponent<engine::SphereCollider>();
      links.push_back(&link);
    }
  };
  // One below the threshold and then 16 above it, so the same body is checked on both sides.
  for (const int count : {engine::PhysicsWorld::kCompoundTreeFrom - 1, engine::PhysicsWorld::kCompoundTreeFrom + 16}) {
    grow(count);
    Tick(ctx, 40);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f) << count << " links";
    // The first link is at -20, so the last of count links is count - 1 further on.
    const float last = -20.0f + static_cast<float>(count - 1);
    // Links rest with their centres at y = 0.5, so their tops are at 1 and the ray travels 9.
    EXPECT_NEAR(HitBelow(ctx, last).distance, 9.0f, 0.03f) << "the last of " << count << " links";
  }
  // Switches off the 16 links from index kCompoundTreeFrom on. They stay in the list, so
  // links.size() still gives the place of the last one below.
  for (int i = engine::PhysicsWorld::kCompoundTreeFrom; i < static_cast<int>(links.size()); ++i)
    links[static_cast<std::size_t>(i)]->SetActive(false);
  Tick(ctx, 40);
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f) << "back to a plain list";
  // A link near the start, which was never switched off, has to be hit as before.
  EXPECT_NEAR(HitBelow(ctx, -20.0f + 5.0f).distance, 9.0f, 0.03f);
  EXPECT_NEAR(HitBelow(ctx, -20.0f + static_cast<float>(links.size() - 1)).distance, 10.0f, 0.03f)
      << "a link switched off is gone: the ground below";
}

TEST(ColliderAttachment, ScaleOfTheObjectAppliesToItsCollider) {
  SceneTestContext ctx;
  engine::BoxCollider& box = AddBox(ctx, "Box", {0, 0, 0}, {1, 1, 1});
  // Lifts the box to span y 0 to 1, so the ray from 5 travels 4.
  box.center = {0, 0.5f, 0};
  RayHit hit;
  ASSERT_TRUE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll, &hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

  // Tells a scaled centre from an unscaled one: with the centre left at 0.5 the top would be at
  // 2.5 and the distance 2.5 instead of 1.
  box.transform().SetLocalScale({1, 4, 1});
  ASSERT_TRUE(World(ctx).Raycast({0, 5, 0}, kDown, 10, kAll, &hit));
  EXPECT_NEAR(hit.distance, 5.0f - 4.0f, 1e-4f) << "the centre scales too: the box spans y 0 to 4";
}

}  // namespace
