/*
 * Makes components fail on purpose, through an unassigned reference and a list index out of range,
 * and checks how far the failure spreads. The faulting call or sequence stops where it is, what it
 * did before stays done, and other components keep running. The services' fault count and the
 * captured stderr text show what was reported.
 */
#include <gtest/gtest.h>

#include "FakeComponents.h"
#include "SceneTestContext.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

using namespace snake;

namespace {
using testing_support::HookRecorder;
using testing_support::SceneTestContext;

class HalfDone : public engine::Component {
 public:
  int before = 0;
  int after = 0;
  engine::Ref<engine::SceneObject> missing;
  engine::List<int> items;

 protected:
  // The two counters bracket the fault: before counts the calls, after counts those that got past
  // the bad line.
  void FrameUpdate() override {
    ++before;
    missing->SetActive(false);  // raises: nothing is assigned
    ++after;
  }
};

TEST(AuthoringFault, StopsTheFaultingCallKeepsWhatItDidAndTheLoopGoesOn) {
  SceneTestContext ctx;
  auto& faulty = ctx.Create("Faulty").AddComponent<HalfDone>();
  auto& other = ctx.Create("Other").AddComponent<HookRecorder>();
  testing::internal::CaptureStderr();
  ctx.RunFrames(3);
  const std::string err = testing::internal::GetCapturedStderr();
  // The hook is still called in each of the 3 frames, so a fault does not disable the component.
  EXPECT_EQ(faulty.before, 3);
  EXPECT_EQ(faulty.after, 0);
  EXPECT_EQ(other.frameUpdates, 3);
  // Reported once, with the component, the object and the hook.
  EXPECT_EQ(engine::services.faults.count(), 1);
  EXPECT_NE(err.find("HalfDone on 'Faulty' (frame update): missing reference"), std::string::npos) << err;
  // The first and the last match being the same place means the text appears once, not once per
  // frame.
  EXPECT_EQ(err.find("missing reference"), err.rfind("missing reference"));
}

// Each run hears about its own faults, however many runs before it reported the same one.
TEST(AuthoringFault, AFaultReportedInOneRunIsReportedAgainInTheNext) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    SceneTestContext ctx;
    ctx.Create("Faulty").AddComponent<HalfDone>();
    testing::internal::CaptureStderr();
    ctx.RunFrame();
    const std::string err = testing::internal::GetCapturedStderr();
    // The count is 1 in the second run as well, so it starts afresh with each context.
    EXPECT_EQ(engine::services.faults.count(), 1);
    EXPECT_NE(err.find("HalfDone on 'Faulty' (frame update): missing reference"), std::string::npos) << err;
  }
}

TEST(AuthoringFault, AFaultInASequenceEndsThatSequenceOnly) {
  SceneTestContext ctx;
  struct Seq : engine::Component {
    engine::List<int> items;
    int reached = 0;
    engine::Sequence Run() {
      ++reached;
      co_await engine::WaitSeconds{0.1f};
      ++reached;
      (void)items[3];  // outside the list
      ++reached;
    }
  };
  auto& s = ctx.Create("S").AddComponent<Seq>();
  testing::internal::CaptureStderr();
  s.StartSequence(s.Run());
  // Ten frames of 1/60 s are about 0.17 s, enough to pass the 0.1 s wait and reach the bad index.
  ctx.RunFrames(10);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(s.reached, 2);
  EXPECT_EQ(ctx.scene().liveSequenceCount(), 0);
  EXPECT_NE(err.find("index 3 is outside a list of 0"), std::string::npos) << err;
}

}  // namespace
