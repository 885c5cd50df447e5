/*
 * Checks when a component's coroutines start, wait, resume and end. StartSequence runs the body up
 * to its first wait at once; after that each frame resumes the waits that are over, later than
 * that frame's physics steps and updates. The components log game times, frame numbers or
 * predicate calls, and the tests compare these logs with the frames they ran. A sequence belongs
 * to its component: it pauses while the object is inactive and is destroyed with the scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SceneTestContext.h"
#include "engine/time/Sequence.h"

using namespace snake;

namespace {
using engine::Sequence;
using engine::services;
using engine::WaitSeconds;
using engine::WaitUntil;
using testing_support::SceneTestContext;

class Sequencer : public engine::Component {
 public:
  std::vector<std::pair<std::string, double>> marks;  // what happened, at which game time
  bool flag = false;
  int predicateChecks = 0;
  // A token whose lifetime shows when a coroutine frame is destroyed.
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  Sequence Timed() {
    marks.emplace_back("begin", services.time.time());
    co_await WaitSeconds{0.5f};
    marks.emplace_back("half", services.time.time());
    co_await WaitSeconds{1.5f};
    marks.emplace_back("end", services.time.time());
  }
  Sequence Until() {
    co_await WaitUntil{[this] {
      ++predicateChecks;
      return flag;
    }};
    marks.emplace_back("flag", services.time.time());
  }
  Sequence HoldsAGuard(std::weak_ptr<int>* observer) {
    auto guard = alive;  // lives in the coroutine frame
    *observer = guard;
    // Drops the component's own share, so the guard in the suspended frame is the last owner and
    // the observer expires exactly when that frame is destroyed.
    alive.reset();
    co_await WaitSeconds{100.0f};
  }
};

TEST(Sequence, RunsToItsFirstWaitInsideTheStartingCall) {
  SceneTestContext ctx;
  auto& s = ctx.Create("S").AddComponent<Sequencer>();
  s.StartSequence(s.Timed());
  ASSERT_EQ(s.marks.size(), 1u);
  EXPECT_EQ(s.marks[0].first, "begin");
}

TEST(Sequence, ResumesInTheFirstFrameAtLeastTheWaitLater) {
  SceneTestContext ctx;
  auto& s = ctx.Create("S").AddComponent<Sequencer>();
  ctx.RunFrame();  // game time 1/60
  s.StartSequence(s.Timed());
  const double began = s.marks[0].second;
  // 29 frames of 1/60 s make 0.483 s, and the 30th brings it to 0.5 s.
  for (int i = 0; i < 29; ++i) ctx.RunFrame();
  EXPECT_EQ(s.marks.size(), 1u) << "29 frames are less than 0.5 s";
  ctx.RunFrame();
  ASSERT_EQ(s.marks.size(), 2u);
  EXPECT_NEAR(s.marks[1].second - began, 0.5, 1e-6);
  // The second wait of 1.5 s is 90 frames counted from the resume, so 89 must not be enough.
  ctx.RunFrames(89);
  EXPECT_EQ(s.marks.size(), 2u);
  ctx.RunFrame();
  ASSERT_EQ(s.marks.size(), 3u);
  EXPECT_NEAR(s.marks[2].second - began, 2.0, 1e-6);
  EXPECT_EQ(ctx.scene().liveSequenceCount(), 0);
}

TEST(Sequence, AZeroWaitStillResumesInALaterFrame) {
  SceneTestContext ctx;
  struct Z : engine::Component {
    int steps = 0;
    Sequence Run() {
      ++steps;
      co_await WaitSeconds{0.0f};
      ++steps;
    }
  };
  auto& z = ctx.Create("Z").AddComponent<Z>();
  z.StartSequence(z.Run());
  // Even a wait of zero suspends, so the second step has not run when StartSequence returns.
  EXPECT_EQ(z.steps, 1);
  ctx.RunFrame();
  EXPECT_EQ(z.steps, 2);
}

// Starts its sequence from a physics step or a frame update, which both run before the frame's
// sequences resume; each wait is on a condition that already holds.
class EagerWaiter : public engine::Component {
 public:
  bool fromPhysicsStep = false;
  int waits = 1;
  std::vector<std::uint64_t> frames;  // the frame it started in, then the frame each wait ended in

 protected:
  void PhysicsStep() override {
    if (fromPhysicsStep) StartOnce();
  }
  void FrameUpdate() override {
    if (!fromPhysicsStep) StartOnce();
  }

 private:
  void StartOnce() {
    // The sequence logs its starting frame before its first wait, inside StartSequence, so the
    // list is no longer empty at the next step or update and a second start is ruled out.
    if (frames.empty()) StartSequence(Run());
  }
  Sequence Run() {
    frames.push_back(services.time.frameCount());
    for (int i = 0; i < waits; ++i) {
      // The condition is true from the outset, so any delay in the log comes from the waiting rule
      // alone.
      co_await WaitUntil{[] { return true; }};
      frames.push_back(services.time.frameCount());
    }
  }
};

TEST(Sequence, AWaitOnAConditionThatAlreadyHoldsEndsInTheNextFrame) {
  struct Case {
    bool fromPhysicsStep;
    int waits;
    const char* what;
  };
  const Case cases[] = {
      {false, 1, "started from a frame update"},
      {true, 1, "started from a physics step"},
      {false, 2, "a second wait, begun as the first one ends"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneTestContext ctx;
    auto& waiter = ctx.Create("W").AddComponent<EagerWaiter>();
    waiter.fromPhysicsStep = c.fromPhysicsStep;
    waiter.waits = c.waits;
    ctx.RunFrames(5, 0.02f);  // one physics tick in each frame
    // One entry for the start and one for each wait; five frames leave room for the longest case.
    ASSERT_EQ(waiter.frames.size(), static_cast<std::size_t>(c.waits + 1));
    // With two waits begun in frame f the log reads f, f + 1, f + 2. A wait that ended in its own
    // frame would repeat a number.
    for (int i = 1; i <= c.waits; ++i) EXPECT_EQ(waiter.frames[i], waiter.frames[i - 1] + 1) << "wait " << i;
  }
}

TEST(Sequence, AConditionIsCheckedOncePerFrame) {
  SceneTestContext ctx;
  auto& s = ctx.Create("S").AddComponent<Sequencer>();
  s.StartSequence(s.Until());
  // Starting the wait does not call the predicate; the first check comes with the first frame.
  EXPECT_EQ(s.predicateChecks, 0);
  ctx.RunFrames(4, 0.05f);  // several ticks per frame, still one check per frame
  EXPECT_EQ(s.predicateChecks, 4);
  s.flag = true;
  ctx.RunFrame();
  EXPECT_EQ(s.predicateChecks, 5);
  ASSERT_EQ(s.marks.size(), 1u);
  ctx.RunFrames(3);
  // The sequence has ended, so three more frames add no checks.
  EXPECT_EQ(s.predicateChecks, 5);
}

TEST(Sequence, DiesWithItsOwner) {
  // Declared outside the block so that it outlives the context it watches.
  std::weak_ptr<int> observer;
  {
    SceneTestContext ctx;
    auto& s = ctx.Create("S").AddComponent<Sequencer>();
    s.StartSequence(s.HoldsAGuard(&observer));
    ctx.RunFrames(2);
    // Still suspended in its 100 s wait, the coroutine keeps the guard alive.
    EXPECT_FALSE(observer.expired());
    engine::services.scenes.Unload();  // the scene, its components and their sequences go
    EXPECT_TRUE(observer.expired());
  }
}

TEST(Sequence, PausesWhileItsOwnersObjectIsInactive) {
  SceneTestContext ctx;
  auto& object = ctx.Create("S");
  auto& s = object.AddComponent<Sequencer>();
  s.StartSequence(s.Until());
  // The condition holds before the object is switched off, so only the inactive state can be what
  // keeps the sequence waiting.
  s.flag = true;
  object.SetActive(false);
  ctx.RunFrames(3);
  EXPECT_TRUE(s.marks.empty());
  object.SetActive(true);
  ctx.RunFrame();
  EXPECT_EQ(s.marks.size(), 1u);
}

}  // namespace
