// The danger of steering: the colour ramp, the shake, the recovery when the finger is up, and
// the burst that ends the run.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerControllerTestAccess.h"
#include "SnakeCourse.h"
#include "camera/detail/CameraShake.h"
#include "common/MathUtil.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/graphics/Material.h"
#include "engine/scene/AuthoringFault.h"

using namespace snake;

namespace {
using game::PlayerControllerTestAccess;
using player_test::AsPhysicsStep;
using player_test::Near;
using player_test::Painted;
using player_test::Settings;
using player_test::SnakeCourse;
using player_test::Visual;

// Each step paints with the ramp position it started from and then advances it, so the colour
// shown is one step behind burstTime.
TEST(Danger, TheRampShowsThePreviousStepsColourAndShakesOnlyPastOne) {
  // One step of 0.02 s is half of the 0.04 s ramp: the ramp position goes 0, 0.5, 1, 1.5.
  SnakeCourse s(Settings{{"burstDuration", 0.04}});
  game::PlayerController& pc = s.pc();
  // One unit is more than minSphereDis, so the direct call below drops a sphere at once, without a
  // drag or a tick.
  s.pc().prevPos = s.head().position() - Vec3{0, 1, 0};
  PlayerControllerTestAccess::SnakeMovement(pc);  // one body sphere, so the chain has two members
  ASSERT_EQ(s.chainLength(), 2);
  const game::CameraShake& shake = *game::CameraShake::ins;
  const Vec3 rest = shake.startPos;
  // Runs the ramp by itself instead of a full tick, so the head doesn't move and no more spheres
  // drop between the checks.
  auto step = [&] { AsPhysicsStep([&] { pc.BurstColorTowardsRed(); }); };
  auto painted = [&](float t) {
    const ColorF expected = pc.burstColor.Evaluate(t);
    for (int i = 0; i < s.chainLength(); ++i) EXPECT_EQ(Painted(*pc.bodySphereList[i]), expected) << "member " << i;
    EXPECT_EQ(pc.c, expected);
  };

  step();
  // Exact comparison holds here because 0.5, 1 and 1.5 are all exact in a float.
  EXPECT_EQ(pc.burstTime, 0.5f);
  painted(0.0f);
  step();
  EXPECT_EQ(pc.burstTime, 1.0f);
  EXPECT_FALSE(pc.vibrateSpheres) << "exactly 1 does not shake yet";
  EXPECT_EQ(shake.transform().localPosition(), rest);
  painted(0.5f);
  step();
  // The step starts at exactly 1, paints the end of the ramp and moves on to 1.5; passing 1 is
  // what starts the shake.
  EXPECT_EQ(pc.burstTime, 1.5f);
  EXPECT_TRUE(pc.vibrateSpheres);
  EXPECT_NE(shake.transform().localPosition(), rest) << "the camera shakes as the snake starts to";
  painted(1.0f);

  step();  // shaking: the colour holds and the ramp stands still
  // Once vibrateSpheres is set, a step advances vibrateTime instead of burstTime. No duration is
  // set for this course, so the share of 0.02 over 1 s shows the one in use.
  EXPECT_EQ(pc.burstTime, 1.5f);
  EXPECT_NEAR(pc.vibrateTime, 0.02f / 1.0f, 1e-7f);
  painted(1.0f);
}

TEST(Danger, TheCameraShakesInEveryShakingStep) {
  SnakeCourse s(Settings{{"vibrateDuration", 100}});
  game::PlayerController& pc = s.pc();
  // Puts the controller straight into the shaking state. With a shake of 100 s a step adds only
  // 0.0002, so five steps come nowhere near the burst.
  pc.burstTime = 1.5f;
  pc.vibrateSpheres = true;
  game::CameraShake& shake = *game::CameraShake::ins;
  const Vec3 rest = shake.startPos;
  const Vec3 axis = shake.axisShake;
  ASSERT_GT(axis.x, 0.0f);
  for (int i = 0; i < 5; ++i) {
    // Far off, so that only a new jitter can bring the camera back near its rest position.
    shake.transform().SetLocalPosition(rest + Vec3{100, 100, 100});
    AsPhysicsStep([&] { pc.BurstColorTowardsRed(); });
    const Vec3 jitter = shake.transform().localPosition() - rest;
    EXPECT_LE(std::fabs(jitter.x), axis.x) << "step " << i;
    EXPECT_LE(std::fabs(jitter.y), axis.y) << "step " << i;
    EXPECT_LE(std::fabs(jitter.z), axis.z) << "step " << i;
  }
}

TEST(Danger, TheBurstComesOnlyOnceTheShakeTimePassesOne) {
  // Steps of 0.02 s on a shake of 0.04 s: the shake time goes 0.5, exactly 1, then 1.5.
  SnakeCourse s(Settings{{"vibrateDuration", 0.04}}, SnakeCourse::SnakeAt(8));
  game::PlayerController& pc = s.pc();
  pc.burstTime = 1.5f;
  pc.vibrateSpheres = true;
  auto step = [&] { AsPhysicsStep([&] { pc.BurstColorTowardsRed(); }); };
  step();
  EXPECT_EQ(pc.vibrateTime, 0.5f);
  step();
  EXPECT_EQ(pc.vibrateTime, 1.0f);
  EXPECT_TRUE(pc.takeInput) << "exactly 1 does not burst yet";
  EXPECT_TRUE(s.head().object().activeInHierarchy());
  // The step that takes the shake time from 1 to 1.5 also ends the run: input is refused, the head
  // is hidden and the body becomes kinematic.
  step();
  EXPECT_FALSE(pc.takeInput);
  EXPECT_FALSE(s.head().object().activeInHierarchy());
  EXPECT_TRUE(s.rb().isKinematic);
}

TEST(Danger, TheColourRecoversTwoAndAHalfTimesAsFastOnlyWhileTheFingerIsUp) {
  SnakeCourse s(Settings{{"burstDuration", 1.0}}, SnakeCourse::SnakeAt(8));
  game::PlayerController& pc = s.pc();
  engine::SceneObject& head = *pc.bodySphereList[0];
  s.StartDrag({0, 300});
  // The first step after a drag begins does not steer yet, so it is run apart from the twenty that
  // count: 20 x 0.02 s on a ramp of 1 s gives 0.4.
  s.Ticks(1);
  s.Ticks(20);  // twenty steering steps of 0.02 on a ramp of 1 s
  ASSERT_NEAR(pc.burstTime, 0.4f, 1e-5f);
  s.Release();
  // The lifted finger is noticed in a frame update. Running one without a physics step lets that
  // happen before any recovery, so the loop starts from the full 0.4.
  s.FrameWithoutTick();
  const ColorF danger = pc.c;

  int steps = 0;
  while (pc.burstTime > 0.0f) {
    // Eight steps of 0.05 use up 0.4, but rounding can leave a tiny rest above zero and cost a
    // ninth; ten would mean a slower recovery.
    ASSERT_LT(++steps, 10) << "0.4 falls by 0.05 a step";
    const float before = pc.burstTime;
    s.Ticks(1);
    // The 0.05 is 0.02 s x 2.5 on the ramp of 1 s. The value is not stopped at zero: a tiny rest
    // before the last step ends near -0.05, which is why the end value is kept as calm and not
    // taken as 0.
    EXPECT_NEAR(pc.burstTime, before - 0.05f, 1e-6f);
    EXPECT_TRUE(Near(Painted(head), pc.burstColor.Evaluate(Clamp01(before)), 1e-6f)) << "the colour before the step";
    EXPECT_EQ(pc.c, danger) << "the recovery does not store its colour";
  }
  EXPECT_GE(steps, 8);

  // Calm: the colours are left alone.
  const float calm = pc.burstTime;
  const ColorF marker{0.25f, 0.5f, 0.75f, 1};
  // A colour from outside the ramp, so a calm step that still painted the head would overwrite it
  // and be seen.
  player_test::VisualRenderer(head).material()->SetColor("_Color", marker);
  s.Ticks(5);
  EXPECT_EQ(pc.burstTime, calm);
  EXPECT_EQ(Painted(head), marker);

  // The next build-up starts from the calm colour and from where the recovery ended.
  s.StartDrag({0, 300});
  s.Ticks(1);
  ASSERT_EQ(pc.burstTime, calm) << "no steering yet";
  s.Ticks(1);
  EXPECT_NEAR(pc.burstTime, calm + 0.02f, 1e-6f);
  EXPECT_EQ(Painted(head), pc.burstColor.Evaluate(0.0f));
}

// The burst effects left at the scene root.
std::vector<engine::Transform*> LooseBursts(const SnakeCourse& s) {
  std::vector<engine::Transform*> bursts;
  // Looks at the roots alone, so an effect still hanging under a member is not counted as let go.
  for (engine::Transform* root : s.ctx.scene().roots()) {
    if (root->object().name() == "Burst") bursts.push_back(root);
  }
  return bursts;
}

TEST(Danger, SteeringOnAfterTheShakeBurstsTheSnakeAndEndsTheRun) {
  struct Case {
    int bodySphereMax;
    const char* what;
  };
  for (const Case& c : {Case{1, "the head alone"}, Case{5, "a head and body spheres"}}) {
    SCOPED_TRACE(c.what);
    // Either phase moves 0.2 a step, so it passes 1 after five or six steps, and the run ends well
    // within the 60 allowed.
    SnakeCourse s(Settings{{"burstDuration", 0.1}, {"vibrateDuration", 0.1}, {"bodySphereMax", c.bodySphereMax}},
                  SnakeCourse::SnakeAt(8));
    game::PlayerController& pc = s.pc();
    s.StartDrag({0, 300});
    ASSERT_TRUE(s.TicksUntil([&] { return !pc.takeInput; }, 60));
    ASSERT_EQ(s.chainLength() > 1, c.bodySphereMax > 1);

    const std::vector<engine::Transform*> bursts = LooseBursts(s);
    // The burst hides the members but leaves them in bodySphereList, so the chain length still
    // tells how many effects to expect.
    ASSERT_EQ(static_cast<int>(bursts.size()), s.chainLength()) << "one burst effect for each member";
    for (auto& member : pc.bodySphereList) {
      EXPECT_FALSE(member->activeSelf());
      engine::Transform& visual = Visual(*member);
      // An effect left under the visual would become inactive together with its member, so it has
      // to be moved to the scene root to be seen.
      for (engine::Transform* child : visual.children())
        EXPECT_NE(child->object().name(), "Burst") << "its effect left it";
      int here = 0;
      // The comparison adds 1 for an effect within 1e-4 of the member. With as many effects as
      // members, exactly one at each place rules out two effects sharing a spot.
      for (engine::Transform* burst : bursts) here += Distance(burst->position(), visual.position()) < 1e-4f;
      EXPECT_EQ(here, 1) << "an effect where the member was";
    }
    for (engine::Transform* burst : bursts) {
      // At the root the local scale is the world scale, so this shows that no scale was carried
      // over from the member.
      EXPECT_EQ(burst->localScale(), (Vec3{1, 1, 1}));
      EXPECT_TRUE(burst->object().GetComponent<engine::ParticleEffect>()->isPlaying());
    }
    EXPECT_FALSE(s.head().object().activeInHierarchy());
    EXPECT_TRUE(s.rb().isKinematic);

    const auto& events = engine::services.analytics.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(),
              (nlohmann::json{{"event", "level_finished"}, {"completed", false}, {"score", 0}, {"level", "1"}}));
    EXPECT_TRUE(s.Find("UI/GameOver").activeSelf());
    EXPECT_FALSE(s.Find("UI/Game").activeSelf());

    // Nothing moves the snake or its effects afterwards, and nothing faults.
    const Vec3 body = s.body().position();
    // Taken as a number before the extra steps, so a second level_finished event sent later would
    // show.
    const std::size_t eventCount = events.size();
    s.Ticks(30);
    EXPECT_EQ(s.body().position(), body);
    EXPECT_EQ(LooseBursts(s).size(), bursts.size());
    EXPECT_EQ(engine::services.analytics.events().size(), eventCount);
    EXPECT_EQ(engine::services.faults.count(), 0);
  }
}

}  // namespace
