// The finish portal: the snake gives up control, the head flies onto the portal and dives in,
// what passes the depth limit is hidden, and the reset makes the snake playable again.

#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerControllerTestAccess.h"
#include "SnakeCourse.h"
#include "camera/CameraFollow.h"
#include "engine/graphics/Material.h"
#include "engine/scene/AuthoringFault.h"

using namespace snake;

namespace {
using game::PlayerControllerTestAccess;
using player_test::Near;
using player_test::Painted;
using player_test::Settings;
using player_test::SnakeCourse;
using player_test::TriggerLog;
using player_test::Visual;
using player_test::VisualRenderer;

constexpr const char* kPortal = "Levels/CourseOne/FinalPlatform/FinishPortal";

engine::Collider& Portal(const SnakeCourse& s) {
  return *s.Find(kPortal).GetComponent<engine::Collider>();
}
engine::MeshRenderer& HeadRenderer(const SnakeCourse& s) {
  return *s.head().object().GetComponent<engine::MeshRenderer>();
}
bool DecorationsShown(const SnakeCourse& s) {
  return s.head().GetChild(1).object().activeSelf() && s.head().GetChild(2).object().activeSelf();
}
bool DecorationsHidden(const SnakeCourse& s) {
  return !s.head().GetChild(1).object().activeSelf() && !s.head().GetChild(2).object().activeSelf();
}
int CompletedLevels() {
  return engine::services.analytics.completedLevels();
}

TEST(Portal, EnteringItTakesControlAndPullsTheHeadIn) {
  // Shaking when it enters, with no burst in sight.
  SnakeCourse s(Settings{{"burstDuration", 0.3}, {"vibrateDuration", 100}});
  game::PlayerController& pc = s.pc();
  engine::Collider& portal = Portal(s);
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return pc.finish; }, 80));
  ASSERT_TRUE(pc.vibrateSpheres);
  ASSERT_GT(s.chainLength(), 1);

  EXPECT_FALSE(pc.takeInput);
  EXPECT_TRUE(s.rb().isKinematic);
  EXPECT_FALSE(portal.enabled());
  EXPECT_EQ(pc.targetPos, portal.transform().position());
  EXPECT_EQ(game::CameraFollow::ins->target.ptr(), &portal.transform());
  for (int i = 0; i < s.chainLength(); ++i) {
    EXPECT_EQ(Visual(*pc.bodySphereList[i]).localPosition(), (Vec3{0, 0, 0})) << "member " << i;
    if (i > 0) {
      EXPECT_EQ(pc.bodySphereList[i]->transform().parent(), nullptr) << "member " << i;
    }
  }
  EXPECT_TRUE(DecorationsShown(s));

  // The first drop hides the decorations, long before the head is deep enough to be hidden.
  const int clicks = s.click().playCount();
  ASSERT_TRUE(s.TicksUntil([&] { return s.click().playCount() > clicks; }, 20));
  EXPECT_TRUE(DecorationsHidden(s));
  EXPECT_LE(s.head().position().z, 0.6f);
  EXPECT_TRUE(HeadRenderer(s).enabled());

  // The head reaches the portal and dives; input stays off, so the shake neither bursts nor fades.
  const float burstTime = pc.burstTime;
  const float vibrateTime = pc.vibrateTime;
  ASSERT_TRUE(s.TicksUntil([&] { return pc.targetPos != portal.transform().position(); }, 60)) << "the dive begins";
  const Vec3 approached = s.head().position();
  EXPECT_LT(Distance(approached, portal.transform().position()), 0.1f);
  ASSERT_TRUE(s.TicksUntil([&] { return s.head().position().z > 2.0f; }, 60));
  // Straight on from where the approach ended to 15 behind the portal.
  const Vec3 diveTarget = portal.transform().position() + Vec3{0, 0, 15};
  const float along = (s.head().position().z - approached.z) / (diveTarget.z - approached.z);
  EXPECT_TRUE(Near(s.head().position(), approached + (diveTarget - approached) * along, 1e-5f));
  EXPECT_EQ(pc.burstTime, burstTime);
  EXPECT_EQ(pc.vibrateTime, vibrateTime);
  EXPECT_FALSE(pc.takeInput);
  EXPECT_TRUE(s.head().object().activeInHierarchy()) << "no burst";
}

TEST(Portal, TheApproachMovesTheHeadBySpeedTimesTheStepUntilItIsWithinReach) {
  for (float speed : {6.0f, 2.5f}) {
    SCOPED_TRACE(testing::Message() << "speed " << speed);
    SnakeCourse s(Settings{{"speed", speed}});
    game::PlayerController& pc = s.pc();
    const Vec3 portal = Portal(s).transform().position();
    pc.ReachedFinishPortal(Portal(s));
    const float step = speed * 0.02f;
    // Each step goes straight at the portal, stopping on it; the dive begins in the first frame
    // that ends closer than 0.1.
    for (int frame = 0; pc.targetPos == portal; ++frame) {
      ASSERT_LT(frame, 200);
      const Vec3 from = s.anchor().position();
      const float before = Distance(from, portal);
      s.Ticks(1);
      const Vec3 moved = s.anchor().position() - from;
      ASSERT_NEAR(moved.Length(), std::min(step, before), 1e-5f) << "frame " << frame;
      ASSERT_TRUE(Near(moved * (1.0f / moved.Length()), (portal - from) * (1.0f / before), 1e-4f)) << "frame " << frame;
      ASSERT_EQ(pc.targetPos != portal, Distance(s.anchor().position(), portal) < 0.1f) << "frame " << frame;
    }
  }
}

TEST(Portal, ASecondEntryDoesNothing) {
  SnakeCourse s;
  game::PlayerController& pc = s.pc();
  engine::Collider& portal = Portal(s);
  auto& log = s.body().object().AddComponent<TriggerLog>();
  s.StartDrag({0, 300});
  ASSERT_TRUE(s.TicksUntil([&] { return pc.finish; }, 80));
  ASSERT_EQ(log.Count(portal), 1);

  // Once the dive has carried the head out of the portal, put it back inside for a step.
  ASSERT_TRUE(s.TicksUntil([&] { return s.head().position().z > 2.0f; }, 60));
  const Vec3 diving = s.anchor().position();
  s.anchor().SetPosition(portal.transform().position());
  s.Ticks(1);
  s.anchor().SetPosition(diving);
  EXPECT_EQ(log.Count(portal), 1);

  ASSERT_TRUE(s.TicksUntil([&] { return pc.takeInput; }, 400)) << "the next level is reached";
  s.Ticks(60);
  EXPECT_EQ(CompletedLevels(), 1);
  EXPECT_EQ(engine::services.store.GetInt("level", 1), 2);
}

TEST(Portal, OnlyWhatIsPastTheDepthLimitIsHidden) {
  struct Case {
    float headZ;
    float dropZ;  // the new sphere is placed where the previous drop was
    bool headShown;
    bool dropShown;
  };
  const Case cases[] = {
      {0.6f, 0.6f, true, true},
      {0.61f, 0.6f, false, true},
      {0.6f, 0.61f, true, false},
      {0.61f, 0.7f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "head at z " << c.headZ << ", drop at z " << c.dropZ);
    SnakeCourse s;
    game::PlayerController& pc = s.pc();
    s.anchor().SetPosition({0, 0.5f, c.headZ});
    ASSERT_EQ(s.head().position().z, c.headZ);
    const Vec3 previousDrop{0, 2.5f, c.dropZ};
    pc.prevPos = previousDrop;

    PlayerControllerTestAccess::FinalSnakeMovement(pc);
    ASSERT_EQ(s.chainLength(), 2);
    engine::SceneObject& drop = *pc.bodySphereList[1];
    EXPECT_EQ(drop.transform().position(), previousDrop);
    EXPECT_EQ(pc.prevPos, s.head().position());
    EXPECT_EQ(s.click().playCount(), 1);
    EXPECT_EQ(HeadRenderer(s).enabled(), c.headShown);
    EXPECT_EQ(VisualRenderer(drop).enabled(), c.dropShown);
    EXPECT_TRUE(DecorationsHidden(s)) << "whatever the head's depth";
    EXPECT_EQ(pc.allSpheresDisabled, !c.headShown && !c.dropShown);
  }
}

TEST(Portal, ASphereDroppedInThePortalKeepsTheColourItLastHad) {
  SnakeCourse s;
  game::PlayerController& pc = s.pc();
  engine::SceneObject& pooled = pc.GetPooledSphere();
  const ColorF last{0.3f, 0.6f, 0.9f, 1};
  VisualRenderer(pooled).material()->SetColor("_Color", last);
  pc.c = {1, 0, 0, 1};
  pc.prevPos = s.head().position() - Vec3{0, 1, 0};

  PlayerControllerTestAccess::FinalSnakeMovement(pc);
  ASSERT_EQ(s.chainLength(), 2);
  ASSERT_EQ(pc.bodySphereList[1].ptr(), &pooled);
  EXPECT_EQ(Painted(pooled), last);
}

TEST(Portal, ADiveBegunWithTheChainStillMarkedHiddenEndsOneFrameLater) {
  SnakeCourse s;
  game::PlayerController& pc = s.pc();
  engine::Collider& portal = Portal(s);
  const Vec3 onPortal = portal.transform().position();
  // As the previous level's portal leaves it; the reset does not clear it.
  pc.allSpheresDisabled = true;
  // Already on the portal, with no drop due: no drop refreshes the mark before the dive.
  s.anchor().SetPosition(onPortal);
  pc.prevPos = s.head().position();
  pc.ReachedFinishPortal(portal);

  s.Ticks(1);
  ASSERT_EQ(pc.targetPos, (onPortal + Vec3{0, 0, 15})) << "the approach has ended and the dive begun";
  ASSERT_TRUE(pc.finish);
  const Vec3 body = s.body().position();
  s.Ticks(1);
  EXPECT_FALSE(pc.finish) << "the dive is over";
  EXPECT_EQ(CompletedLevels(), 1);
  EXPECT_EQ(s.chainLength(), 1);
  // The transition has carried the snake to the next level since; the head kept its place on it.
  EXPECT_TRUE(Near(s.anchor().localPosition(), onPortal + Vec3{0, 0, 6 * 0.02f} - body, 1e-5f))
      << "one step into the dive";
  EXPECT_TRUE(HeadRenderer(s).enabled()) << "short of the depth limit, the head was never hidden";
}

TEST(Portal, AStepWithNoDropDueChangesNothing) {
  SnakeCourse s;
  game::PlayerController& pc = s.pc();
  s.anchor().SetPosition({0, 0.5f, 5});
  pc.prevPos = s.head().position() - Vec3{0, 0.5f, 0};  // exactly minSphereDis away
  pc.allSpheresDisabled = true;

  PlayerControllerTestAccess::FinalSnakeMovement(pc);
  EXPECT_EQ(s.chainLength(), 1);
  EXPECT_EQ(s.click().playCount(), 0);
  EXPECT_TRUE(HeadRenderer(s).enabled()) << "past the limit, but hidden only at a drop";
  EXPECT_TRUE(DecorationsShown(s));
  EXPECT_TRUE(pc.allSpheresDisabled);
}

TEST(Portal, CheckMeshTellsWhetherEveryMemberIsHidden) {
  struct Case {
    bool headShown;
    bool withSphere;
    bool sphereShown;
    bool hidden;
  };
  const Case cases[] = {
      {true, false, false, false},
      {false, false, false, true},
      {false, true, true, false},
      {false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "head shown " << c.headShown << ", sphere " << c.withSphere << " shown "
                                    << c.sphereShown);
    SnakeCourse s;
    game::PlayerController& pc = s.pc();
    if (c.withSphere) {
      pc.prevPos = s.head().position() - Vec3{0, 1, 0};
      PlayerControllerTestAccess::SnakeMovement(pc);
      ASSERT_EQ(s.chainLength(), 2);
      VisualRenderer(*pc.bodySphereList[1]).SetEnabled(c.sphereShown);
    }
    HeadRenderer(s).SetEnabled(c.headShown);
    EXPECT_EQ(PlayerControllerTestAccess::CheckMesh(pc), c.hidden);
  }
}

TEST(Portal, TheResetMakesTheSnakePlayableAndMeasuresTheNextDragFromThePointer) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "pointer held" : "pointer up");
    SnakeCourse s;
    game::PlayerController& pc = s.pc();
    // The snake as the portal and the transition leave it.
    engine::SceneObject& pooled = pc.GetPooledSphere();
    VisualRenderer(pooled).SetEnabled(false);
    HeadRenderer(s).SetEnabled(false);
    s.head().GetChild(1).object().SetActive(false);
    s.head().GetChild(2).object().SetActive(false);
    s.body().SetRotation(Quat::Euler(0, 0, 30));
    s.anchor().SetLocalPosition({0, 1, 7.8f});
    s.anchor().SetLocalRotation(Quat::Euler(0, 0, -40));
    s.rb().isKinematic = true;
    pc.takeInput = false;
    pc.touchStart = true;
    pc.deadZone = 0;
    pc.vibrateSpheres = true;
    pc.vibrateTime = 0.7f;
    pc.burstTime = 0.8f;
    pc.c = {0.5f, 0.4f, 0.3f, 1};
    pc.allSpheresDisabled = true;
    if (held) {
      s.Press({200, 300});
      s.FrameWithoutTick();
      s.MoveTo({250, 800});
      s.FrameWithoutTick();
      pc.pointB = {1, 2};  // whatever it is, the reset leaves it
    }

    pc.ResetForNextLevel();
    const Vec2 pointA = held ? Vec2{250, 800} : Vec2{0, 0};
    const Vec2 pointB = held ? Vec2{1, 2} : Vec2{0, 0};
    EXPECT_EQ(pc.pointA, pointA);
    EXPECT_EQ(pc.pointB, pointB);
    EXPECT_FALSE(pc.touchStart);
    EXPECT_TRUE(pc.takeInput);
    EXPECT_EQ(pc.deadZone, 108);
    EXPECT_FALSE(pc.vibrateSpheres);
    EXPECT_EQ(pc.vibrateTime, 0.0f);
    EXPECT_EQ(pc.burstTime, 0.8f) << "the danger carries over";
    EXPECT_EQ(pc.c, (ColorF{0.5f, 0.4f, 0.3f, 1}));
    EXPECT_TRUE(pc.allSpheresDisabled);
    EXPECT_FALSE(s.rb().isKinematic);
    EXPECT_TRUE(Near(s.body().up(), {0, 1, 0}, 1e-5f));
    EXPECT_TRUE(Near(s.body().right(), {1, 0, 0}, 1e-5f));
    EXPECT_EQ(s.anchor().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(s.anchor().localRotation(), Quat::Euler(0, 0, 0));
    EXPECT_EQ(pc.prevPos, s.anchor().position());
    EXPECT_TRUE(VisualRenderer(pooled).enabled());
    EXPECT_TRUE(HeadRenderer(s).enabled());
    EXPECT_TRUE(DecorationsShown(s));

    // The next drag: from the pointer's place at the reset when it was held, from a new press
    // otherwise. Both go 150 pixels to the right.
    if (held) {
      s.MoveTo({400, 800});
    } else {
      s.StartDrag({150, 0});
    }
    s.Ticks(1);  // the frame update takes the pointer
    s.Ticks(1);
    EXPECT_TRUE(Near(s.rb().velocity(), {6, 0, 0}, 0.3f)) << "steered to the right";
  }
}

TEST(Portal, TheDiveEndsAndTheLevelIsCompleteWhetherOrNotTheChainCanBeHidden) {
  struct Case {
    float minSphereDis;
    float tilt;   // of the body about Z when the portal is entered, degrees
    bool hidden;  // the dive hides the whole chain before the head is at the dive target
  };
  const Case cases[] = {
      {0.5f, 0.0f, true},   // thirty drops in the dive; eleven past the limit hide a chain of twelve
      {2.0f, 0.0f, false},  // seven drops in the dive: the spheres of the approach stay in sight
      {2.0f, 25.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "minSphereDis " << c.minSphereDis << ", body tilted by " << c.tilt);
    SnakeCourse s(Settings{{"minSphereDis", c.minSphereDis}});
    game::PlayerController& pc = s.pc();
    engine::Collider& portal = Portal(s);
    s.body().SetRotation(Quat::Euler(0, 0, c.tilt));
    pc.ReachedFinishPortal(portal);  // as the relay on the body does
    const Vec3 diveTarget = portal.transform().position() + Vec3{0, 0, 15};

    ASSERT_TRUE(s.TicksUntil([&] { return !pc.finish; }, 600)) << "the dive ended";
    EXPECT_EQ(pc.allSpheresDisabled, c.hidden);
    const float headZ = s.anchor().position().z;
    if (c.hidden) {
      EXPECT_LT(headZ, diveTarget.z - 1.0f) << "ended by hiding the chain, short of the target";
    } else {
      EXPECT_NEAR(headZ, diveTarget.z, 1e-3f) << "ended at the target";
    }
    EXPECT_EQ(s.chainLength(), 1);
    for (auto& sphere : pc.pooledSphere) EXPECT_FALSE(sphere->activeSelf());
    EXPECT_EQ(CompletedLevels(), 1);
    EXPECT_EQ(engine::services.store.GetInt("level", 1), 2);

    ASSERT_TRUE(s.TicksUntil([&] { return pc.takeInput; }, 200)) << "and the snake is reset on the next level";
    EXPECT_EQ(engine::services.faults.count(), 0);
  }
}

}  // namespace
