/*
 * Drives frames of chosen lengths through the loop and checks which hooks run, how often and in
 * what order. HookRecorder components count their calls, write them to one shared log and run the
 * callbacks a test hangs on them. Frame time is spent in fixed steps of 0.02 s, and what is left
 * over waits for the next frame. Physics steps come first, then the frame updates, then the late
 * ones. The last tests call Update and EndFrame themselves, to look at the state between the two.
 */
#include <gtest/gtest.h>

#include "FakeComponents.h"
#include "SceneTestContext.h"

using namespace snake;

namespace {
using engine::services;
using testing_support::HookLog;
using testing_support::HookRecorder;
using testing_support::SceneTestContext;

// The order goes by pass and not by component: both recorders finish one kind of hook before
// either gets the next.
TEST(FrameLoop, CallsHooksInFrameOrderAndStartsEachComponentOnce) {
  SceneTestContext ctx;
  auto& a = ctx.Create("A").AddComponent<HookRecorder>("a");
  auto& b = ctx.Create("B").AddComponent<HookRecorder>("b");
  // The log is shared, and the comparison below is exact, so anything written earlier has to go.
  HookLog().clear();
  ctx.RunFrame(0.02f);  // exactly one tick
  const std::vector<std::string> expected = {"a:start", "b:start", "a:physics", "b:physics",
                                             "a:frame", "b:frame", "a:late",    "b:late"};
  EXPECT_EQ(HookLog(), expected);
  ctx.RunFrame(0.02f);
  EXPECT_EQ(a.started, 1);
  EXPECT_EQ(b.started, 1);
  EXPECT_EQ(a.frameUpdates, 2);
}

// The frame update runs once a frame even when no tick is due. Time carried over: 0.01 s gives no
// tick, 0.02 s gives one, and a further 0.05 s gives two.
TEST(FrameLoop, RunsSeveralTicksInALongFrameAndNoneInAShortOne) {
  SceneTestContext ctx;
  auto& r = ctx.Create("A").AddComponent<HookRecorder>();
  ctx.RunFrame(0.01f);
  EXPECT_EQ(r.physicsSteps, 0);
  EXPECT_EQ(r.frameUpdates, 1);
  ctx.RunFrame(0.01f);  // the two short frames make one tick
  EXPECT_EQ(r.physicsSteps, 1);
  ctx.RunFrame(0.05f);  // 0.05 s: two more, 0.01 s left over
  EXPECT_EQ(r.physicsSteps, 3);
  EXPECT_EQ(ctx.loop().ticksInLastFrame(), 2);
}

TEST(FrameLoop, SixtyFramesOfASixtiethMakeFiftyTicks) {
  SceneTestContext ctx;
  auto& r = ctx.Create("A").AddComponent<HookRecorder>();
  ctx.RunFrames(60);
  // One second in steps of 0.02 s. The count is exact, so rounding in sixty small additions must
  // not cost the last tick.
  EXPECT_EQ(r.physicsSteps, 50);
  EXPECT_NEAR(services.time.time(), 1.0, 1e-6);
}

TEST(FrameLoop, CapsTheFrameDeltaTime) {
  SceneTestContext ctx;
  auto& r = ctx.Create("A").AddComponent<HookRecorder>();
  // No frame has a negative length, so -1 would show that the hook never ran.
  float seen = -1.0f;
  r.onFrameUpdate = [&] { seen = services.time.deltaTime(); };
  ctx.RunFrame(10.0f);  // a ten-second hitch
  EXPECT_EQ(seen, engine::Time::kMaximumDeltaTime);
  // Sixteen steps make 0.32 s and seventeen 0.34 s, where the full ten seconds would take 500.
  EXPECT_LE(r.physicsSteps, 17);
  EXPECT_GE(r.physicsSteps, 16);
}

TEST(FrameLoop, DeltaTimeInsideAPhysicsStepIsTheFixedStep) {
  SceneTestContext ctx;
  auto& r = ctx.Create("A").AddComponent<HookRecorder>();
  float inStep = 0.0f;
  float inFrame = 0.0f;
  // Both hooks ask the same clock, so the loop has to switch it to the fixed step for the ticks
  // and back to the frame's length before the frame updates.
  r.onPhysicsStep = [&] { inStep = services.time.deltaTime(); };
  r.onFrameUpdate = [&] { inFrame = services.time.deltaTime(); };
  ctx.RunFrame(0.05f);
  EXPECT_EQ(inStep, 0.02f);
  EXPECT_EQ(inFrame, 0.05f);
}

TEST(FrameLoop, AComponentAddedMidFrameIsStartedBeforeItsFirstHook) {
  SceneTestContext ctx;
  auto& spawner = ctx.Create("Spawner").AddComponent<HookRecorder>("spawner");
  HookRecorder* spawned = nullptr;
  spawner.onPhysicsStep = [&] {
    // The hook runs in both ticks; without the check the second would create another object and
    // overwrite the pointer.
    if (!spawned) spawned = &ctx.Create("New").AddComponent<HookRecorder>("new");
  };
  HookLog().clear();
  ctx.RunFrame(0.04f);  // two ticks: the new one runs in the second
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->created, 1);
  EXPECT_EQ(spawned->started, 1);
  EXPECT_EQ(spawned->physicsSteps, 1);
  const auto& log = HookLog();
  const auto start = std::find(log.begin(), log.end(), "new:start");
  const auto step = std::find(log.begin(), log.end(), "new:physics");
  // A missing start would leave its iterator at the end of the log and fail here; a missing step
  // is caught by the count above.
  EXPECT_LT(start, step);
}

TEST(FrameLoop, ADeactivationMidPassStopsThatObjectsHooksAtOnce) {
  SceneTestContext ctx;
  auto& victimObject = ctx.Create("Victim");
  auto& killer = ctx.Create("Killer").AddComponent<HookRecorder>("killer");
  // Added after the killer's component although its object was created first. Were the victim
  // updated first, its count would rise by one before the killer acted.
  auto& victim = victimObject.AddComponent<HookRecorder>("victim");
  ctx.RunFrame();
  killer.onFrameUpdate = [&] { victimObject.SetActive(false); };
  const int before = victim.frameUpdates;
  ctx.RunFrame();
  // Created after the killer, so its frame update would come later in the same pass.
  EXPECT_EQ(victim.frameUpdates, before);
}

}  // namespace

// The mode draws what Update gave between it and EndFrame: the scene that ran this frame, even
// when the frame asked for another, which only EndFrame puts in place.
TEST(FrameLoop, UpdateGivesTheSceneThatRanAndEndFrameLoadsTheOneAskedFor) {
  SceneTestContext ctx;
  ctx.LoadSceneFile("scenes/hello.json");
  engine::Scene* const first = &ctx.scene();
  // Marks the first scene: once the load is done, no object of this name may be found.
  auto& r = ctx.Create("A").AddComponent<HookRecorder>();
  r.onFrameUpdate = [] { services.scenes.LoadScene(0); };
  EXPECT_EQ(ctx.loop().Update(1.0f / 60.0f), first);
  // Asking for a scene does not cut the frame short: the late pass still runs on the old one.
  EXPECT_EQ(r.lateUpdates, 1);
  EXPECT_EQ(&ctx.scene(), first);
  EXPECT_TRUE(services.scenes.loadPending());
  ctx.loop().EndFrame();
  EXPECT_FALSE(services.scenes.loadPending());
  // Looked up by name, since a new scene could be given the old one's address.
  EXPECT_EQ(ctx.scene().Find("A"), nullptr);
}

TEST(FrameLoop, UpdateWithNoSceneGivesNothingToDrawAndStillCountsTheFrame) {
  SceneTestContext ctx;
  services.scenes.Unload();
  // A loop of its own, so that the index counts this one frame only.
  engine::FrameLoop loop;
  EXPECT_EQ(loop.Update(1.0f / 60.0f), nullptr);
  loop.EndFrame();
  EXPECT_EQ(loop.frameIndex(), 1u);
}
