/*
 * Steps rigid bodies and checks their falling, constraints, impulses, drag, recovery from values
 * that are not finite, and repeatability. Tests that depend on an exact number of steps use Tick,
 * at 0.02 s each, while those that only wait for a result run whole frames. A velocity set on a
 * moving body reads back at once, but an impulse waits for the next step, so the order of the
 * calls around a tick matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestScene.h"
#include "engine/scene/AuthoringFault.h"

using namespace snake;

namespace {
using namespace physics_test;
using engine::RigidBody;

// Smallest turn between two rotations, in degrees.
float AngleBetween(Quat a, Quat b) {
  // A quaternion and its negative stand for the same rotation; the absolute value picks the
  // shorter way round.
  const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  // The dot product of unit quaternions is the cosine of half the angle, hence the doubling:
  // 0.7071 gives 45 degrees, so a turn of 90. Rounding can lift the product just over 1, where
  // acos would return NaN, so it is capped. The last factor turns radians into degrees.
  return 2.0f * std::acos(std::fmin(d, 1.0f)) * 57.29578f;
}

TEST(RigidBody, SphereFallsOntoABoxAndComesToRestOnIt) {
  SceneTestContext ctx;
  AddBox(ctx, "Ground", {0, -0.5f, 0}, {10, 1, 10});
  RigidBody& ball = AddBall(ctx, "Ball", {0, 3, 0});

  ctx.RunFrames(30);
  // Looking once in mid-fall shows that the ball came down through the simulation and did not
  // merely end at the right height.
  EXPECT_LT(ball.transform().position().y, 2.5f) << "it falls";
  ctx.RunFrames(150);

  const Vec3 p = ball.transform().position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f) << "the ball's bottom touches the box top at y = 0";
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_LT(ball.velocity().Length(), 0.05f);
}

TEST(RigidBody, ConstraintsFiftySixKeepZAndTurnOnlyAboutZUnderAnOffAxisHit) {
  SceneTestContext ctx;
  engine::SceneObject& target = ctx.Create("Target");
  target.AddComponent<engine::BoxCollider>();
  RigidBody& body = target.AddComponent<RigidBody>();
  body.useGravity = false;
  body.constraints = RigidBody::kFreezePositionZ | RigidBody::kFreezeRotationX | RigidBody::kFreezeRotationY;
  // Ties the named flags to the plain number that other tests use.
  ASSERT_EQ(body.constraints, 56);
  body.SetVelocity({0, 0, 3});  // the z part must be dropped

  // A ball strikes the left face above and in front of its centre: the hit turns the box about
  // Y and Z and pushes it along X.
  RigidBody& ball = AddBall(ctx, "Ball", {-2, 0.35f, 0.3f}, 0.25f);
  ball.useGravity = false;
  // The ball's surface starts 1.25 units from the box's left face at x -0.5. At 6 units a second
  // it arrives after about 0.21 s, early in the 60 ticks.
  ball.SetVelocity({6, 0, 0});
  // The impulse adds motion along Z, so the hit also pushes on the axis that is frozen.
  ball.AddImpulse({0, 0, 1});

  Tick(ctx, 60);
  const Vec3 p = target.transform().position();
  // Compared exactly: a frozen axis must not drift even by a rounding error. The same goes for the
  // two frozen turns below.
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_GT(p.x, 0.05f) << "the hit pushed it";
  const Vec3 w = body.angularVelocity();
  EXPECT_EQ(w.x, 0.0f);
  EXPECT_EQ(w.y, 0.0f);
  EXPECT_GT(std::fabs(w.z), 0.1f) << "the hit above the centre turns it about Z";
  // Its up axis stays in the X-Y plane: it turned about Z alone.
  const Vec3 up = target.transform().up();
  const Vec3 forward = target.transform().forward();
  EXPECT_NEAR(up.z, 0.0f, 1e-4f);
  EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
  EXPECT_GT(AngleBetween(target.transform().rotation(), Quat::Identity()), 3.0f);
}

TEST(RigidBody, ConstraintsOneHundredTwentyStopEveryTurn) {
  SceneTestContext ctx;
  engine::SceneObject& target = ctx.Create("Target");
  // Starting tilted tells a rotation that is kept from one that is reset to identity.
  target.transform().SetRotation(Quat::Euler(0, 0, 20));
  const Quat start = target.transform().rotation();
  target.AddComponent<engine::BoxCollider>();
  RigidBody& body = target.AddComponent<RigidBody>();
  body.useGravity = false;
  // This is 56 with 64 added, and the added bit stops the turn about Z that 56 leaves free.
  body.constraints = 120;
  // All three parts of the spin must be dropped, since the angular velocity is expected to be
  // exactly zero at the end.
  body.SetAngularVelocity({1, 2, 3});

  RigidBody& ball = AddBall(ctx, "Ball", {-2, 0.35f, 0.3f}, 0.25f);
  ball.useGravity = false;
  ball.SetVelocity({6, 0, 0});

  Tick(ctx, 60);
  EXPECT_EQ(target.transform().rotation(), start);
  EXPECT_EQ(body.angularVelocity(), (Vec3{0, 0, 0}));
  EXPECT_EQ(target.transform().position().z, 0.0f);
  EXPECT_GT(target.transform().position().x, 0.05f) << "it still moves along X";
}

TEST(RigidBody, KinematicBodyIgnoresGravityAndFallsOnceSwitchedBack) {
  SceneTestContext ctx;
  RigidBody& ball = AddBall(ctx, "Ball", {0, 5, 0});
  ball.isKinematic = true;
  ball.SetVelocity({1, 0, 0});

  Tick(ctx, 25);
  EXPECT_EQ(ball.transform().position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(ball.velocity(), (Vec3{0, 0, 0}));

  ball.transform().SetPosition({0, 6, 0});  // code moves a kinematic body
  Tick(ctx);
  EXPECT_EQ(ball.transform().position(), (Vec3{0, 6, 0}));

  ball.isKinematic = false;
  // These 25 ticks make 0.5 s, whose square is the 0.25 in the formula below, so the fall is about
  // 1.23. Adding up steps that update the velocity first gives about 1.28, which the tolerance
  // allows for.
  Tick(ctx, 25);
  const float fallen = 6.0f - ball.transform().position().y;
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.15f) << "a quarter second of free fall";
  EXPECT_LT(ball.velocity().y, -2.0f);

  ball.isKinematic = true;
  // One tick lets the switch take effect before the position is noted; the ten after it must not
  // change it.
  Tick(ctx);
  const Vec3 held = ball.transform().position();
  Tick(ctx, 10);
  EXPECT_EQ(ball.transform().position(), held) << "kinematic again, it stops";
  EXPECT_EQ(ball.velocity(), (Vec3{0, 0, 0}));
}

TEST(RigidBody, ImpulseIsQueuedForTheNextTickAndSurvivesAVelocitySetInBetween) {
  SceneTestContext ctx;
  RigidBody& ball = AddBall(ctx, "Ball", {0, 5, 0});
  ball.useGravity = false;
  ball.mass = 2.0f;
  Tick(ctx);

  // The impulse is divided by the mass when applied: 4 / 2 adds 2 to the x velocity of 1 set
  // below, giving 3, and -2 / 2 gives -1 along Z.
  ball.AddImpulse({4, 0, -2});
  EXPECT_EQ(ball.velocity(), (Vec3{0, 0, 0})) << "not applied yet";
  ball.SetVelocity({1, 1, 0});
  EXPECT_EQ(ball.velocity(), (Vec3{1, 1, 0})) << "setting replaces at once";

  Tick(ctx);
  const Vec3 v = ball.velocity();
  EXPECT_NEAR(v.x, 1.0f + 4.0f / 2.0f, 1e-5f);
  EXPECT_NEAR(v.y, 1.0f, 1e-5f);
  EXPECT_NEAR(v.z, -2.0f / 2.0f, 1e-5f);

  // An impulse left in the queue would raise x to 5 here.
  Tick(ctx);
  EXPECT_NEAR(ball.velocity().x, 3.0f, 1e-5f) << "applied once";
}

TEST(RigidBody, PlacingTheObjectMovesTheBodyAndKeepsItsVelocities) {
  SceneTestContext ctx;
  RigidBody& ball = AddBall(ctx, "Ball", {0, 0, 0});
  ball.useGravity = false;
  // With angular drag the spin would fall below 1 over the six ticks.
  ball.angularDrag = 0.0f;
  ball.SetVelocity({2, 0, 0});
  ball.SetAngularVelocity({0, 0, 1});
  Tick(ctx, 5);

  // Writing the position moves the body without touching its velocity, so the next tick carries on
  // from the new place: 10 + 2 * 0.02 = 10.04.
  ball.transform().SetPosition({10, 10, 0});
  EXPECT_EQ(ball.velocity(), (Vec3{2, 0, 0}));
  Tick(ctx);
  EXPECT_NEAR(ball.transform().position().x, 10.0f + 2.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(ball.velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(ball.angularVelocity().z, 1.0f, 1e-4f);
}

TEST(RigidBody, DragSlowsEachTickByOneOverOnePlusDragTimesTheTick) {
  struct Case {
    float drag;
    float angularDrag;
  };
  // The linear and angular values differ in the last two cases, so mixing them up would show.
  for (const Case k : {Case{0.0f, 0.0f}, Case{0.5f, 2.0f}, Case{10.0f, 0.05f}}) {
    SceneTestContext ctx;
    RigidBody& ball = AddBall(ctx, "Ball", {0, 0, 0});
    ball.useGravity = false;
    ball.drag = k.drag;
    ball.angularDrag = k.angularDrag;
    ball.SetVelocity({4, 0, 0});
    ball.SetAngularVelocity({0, 0, 4});
    Tick(ctx, 10);
    // With drag 10 each tick divides the velocity by 1.2, so ten ticks bring 4 down to about 0.65.
    EXPECT_NEAR(ball.velocity().x, 4.0f * std::pow(1.0f / (1.0f + k.drag * 0.02f), 10.0f), 1e-3f) << k.drag;
    EXPECT_NEAR(ball.angularVelocity().z, 4.0f * std::pow(1.0f / (1.0f + k.angularDrag * 0.02f), 10.0f), 1e-3f)
        << k.angularDrag;
  }
}

TEST(RigidBody, ABodyWhoseStateIsNotFiniteIsHeldWhereItWasAndReportedOnce) {
  SceneTestContext ctx;
  RigidBody& ball = AddBall(ctx, "Ball", {0, 5, 0});
  Tick(ctx, 5);
  const Vec3 before = ball.transform().position();
  // The fault counter is reached through the global services, so only its growth is compared, not
  // its total.
  const int faults = engine::services.faults.count();

  // One NaN component is enough: the tick must keep the last good position and leave a finite
  // velocity behind.
  ball.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  Tick(ctx);
  EXPECT_EQ(ball.transform().position(), before);
  EXPECT_TRUE(ball.velocity().IsFinite());
  EXPECT_EQ(engine::services.faults.count(), faults + 1);

  ball.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  Tick(ctx);
  EXPECT_EQ(engine::services.faults.count(), faults + 1) << "reported once";

  // A bad position is reported separately from the bad velocity, which brings the count to two.
  ball.transform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
  // The ball is the only collider in this scene, so a hit means that the query still uses its last
  // good place.
  EXPECT_TRUE(World(ctx).Raycast({0, 10, 0}, {0, -1, 0}, 20, engine::LayerMask{})) << "queries still see it";
  Tick(ctx);
  EXPECT_EQ(ball.transform().position(), before) << "put back where it was";
  EXPECT_EQ(engine::services.faults.count(), faults + 2);

  Tick(ctx, 5);
  EXPECT_LT(ball.transform().position().y, before.y) << "then it falls again";
}

// A chain of four balls in a row, carried by one body, over a box whose edge is at edgeX.
float ChainTiltAfterTwoSeconds(float edgeX) {
  SceneTestContext ctx;
  // The box is 10 wide and centred 5 to the left of edgeX, which puts its right edge there. The
  // ball centres are at x 0 to 3, so their common centre is at 1.5: past an edge at 0.8, well
  // inside one at 5.
  AddBox(ctx, "Ground", {edgeX - 5.0f, -0.5f, 0}, {10, 1, 4});
  engine::SceneObject& chain = ctx.Create("Chain");
  chain.transform().SetPosition({0, 0.5f, 0});
  RigidBody& body = chain.AddComponent<RigidBody>();
  // Of the turns, 56 leaves only the one about Z free, which is how the chain tips over the edge.
  body.constraints = 56;
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& member = ctx.Create("Member", &chain);
    member.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
    member.AddComponent<engine::SphereCollider>();
  }
  ctx.RunFrames(120);
  return AngleBetween(chain.transform().rotation(), Quat::Identity());
}

TEST(RigidBody, CentreOfMassFollowsTheColliders) {
  // A centre of mass left at the chain's own origin, x 0, would lie above the ground, and the
  // chain would not tip like this.
  EXPECT_GT(ChainTiltAfterTwoSeconds(0.8f), 30.0f) << "most of the chain hangs over the edge: it tips over";
  EXPECT_LT(ChainTiltAfterTwoSeconds(5.0f), 1.0f) << "fully supported, it stays level";
}

// The defaulted comparison is exact in every component, with no tolerance, as the repeatability
// test needs.
struct Pose {
  Vec3 position;
  Quat rotation;
  bool operator==(const Pose&) const = default;
};

std::vector<Pose> TumblingRun() {
  SceneTestContext ctx;
  AddBox(ctx, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject& box = ctx.Create("Box");
    box.transform().SetPosition(
        {0.3f * static_cast<float>(i % 2), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 3)});
    // Varying turns and offsets make the boxes strike each other off centre, so the runs compare a
    // tangle of contacts and not a tidy stack.
    box.transform().SetRotation(Quat::Euler(10.0f * static_cast<float>(i), 25.0f, 5.0f));
    box.AddComponent<engine::BoxCollider>();
    box.AddComponent<RigidBody>().AddImpulse({0.5f, 0, 0.3f});
    objects.push_back(&box);
  }
  objects.push_back(&AddBall(ctx, "Ball", {0.2f, 9, 0.1f}).object());
  ctx.RunFrames(240);
  std::vector<Pose> poses;
  // Poses are copied out because the objects belong to the context, which ends with this function.
  for (auto* o : objects) poses.push_back({o->transform().position(), o->transform().rotation()});
  return poses;
}

TEST(RigidBody, TwoIdenticalRunsGiveBitIdenticalPoses) {
  const std::vector<Pose> first = TumblingRun();
  const std::vector<Pose> second = TumblingRun();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "object " << i;
  // This is the rotation the first box started with. Without the check, two runs in which nothing
  // moved would also pass.
  EXPECT_NE(first[0].rotation, Quat::Euler(0, 25, 5)) << "the run did something";
}

}  // namespace
