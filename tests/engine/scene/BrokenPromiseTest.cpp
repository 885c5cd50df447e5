// The scene's promises: each broken one stops the test build with its message, and a release build
// takes the way out, leaving the scene as the call found it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "FakeComponents.h"
#include "PromiseCatcher.h"
#include "SceneTestContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/time/Sequence.h"

using namespace snake;

namespace {
using engine::Component;
using engine::SceneObject;
using engine::Sequence;
using testing_support::Caught;
using testing_support::HookRecorder;
using testing_support::PromiseCatcher;
using testing_support::SceneTestContext;

// Counts how far its sequence got: one step when it begins, a second after a wait whose condition
// already holds. A body run twice would count past 2.
class Waiter : public Component {
 public:
  int steps = 0;
  Sequence TwoFrames() {
    ++steps;
    co_await engine::WaitUntil{[] { return true; }};
    ++steps;
  }
};

// Makes WatchChanges public so that a test can call it before and after the component is on an
// object, and counts the transform changes that reach it.
class Watcher : public Component {
 public:
  using Component::WatchChanges;
  int moves = 0;

 protected:
  void TransformChanged(const engine::Transform&, engine::TransformChange) override { ++moves; }
};

// Its destructor puts a component on another object, which the scene destroys after it.
class LeavesSomethingBehind : public Component {
 public:
  // Has to be set before the component is destroyed: the destructor uses it without a null check.
  SceneObject* heir = nullptr;
  ~LeavesSomethingBehind() override { heir->AddComponent<HookRecorder>(); }
};

// One row of the table below. Both tests run the same rows, one expecting the process to stop and
// the other expecting it to carry on to the checks inside run.
struct BrokenPromise {
  const char* name;
  // The bare text of the promise. The death test puts "assertion failed: " before it, while the
  // catcher's messages are compared with it as it stands.
  const char* message;
  int broken;  // how many times the case breaks it
  // Breaks the promise, then checks what the way out left.
  std::function<void(SceneTestContext&)> run;
};

const BrokenPromise kPromises[] = {
    {"parent to its own child", "a transform cannot become its own ancestor", 1,
     [](SceneTestContext& ctx) {
       SceneObject& a = ctx.Create("A");
       SceneObject& b = ctx.Create("B", &a);
       // B already hangs below A, so accepting this would close a loop with no root above it. The
       // checks want the old tree whole: A still a root, B still its child and still found by
       // path.
       a.transform().SetParent(&b.transform());
       EXPECT_EQ(a.transform().parent(), nullptr);
       EXPECT_EQ(b.transform().parent(), &a.transform());
       EXPECT_EQ(ctx.scene().Find("A/B"), &b);
     }},
    {"parent to itself", "a transform cannot become its own ancestor", 1,
     [](SceneTestContext& ctx) {
       SceneObject& a = ctx.Create("A");
       // A position other than the default, so that a refused call which disturbed the pose would
       // show.
       a.transform().SetPosition({1, 2, 3});
       a.transform().SetParent(&a.transform());
       EXPECT_EQ(a.transform().parent(), nullptr);
       EXPECT_EQ(a.transform().childCount(), 0);
       EXPECT_EQ(a.transform().position(), (Vec3{1, 2, 3}));
     }},
    {"parent to a grandchild keeping the local pose", "a transform cannot become its own ancestor", 1,
     [](SceneTestContext& ctx) {
       SceneObject& a = ctx.Create("A");
       SceneObject& c = ctx.Create("C", &ctx.Create("B", &a));
       // The loop is two levels deep here, A under its grandchild C, so comparing only with direct
       // children would not catch it. It also covers the second way of setting a parent.
       a.transform().SetParentKeepLocal(&c.transform());
       EXPECT_EQ(a.transform().parent(), nullptr);
       EXPECT_EQ(ctx.scene().Find("A/B/C"), &c);
     }},
    {"a child taken out of the roots", "only a root leaves the scene's roots", 1,
     [](SceneTestContext& ctx) {
       SceneObject& a = ctx.Create("A");
       SceneObject& b = ctx.Create("B", &a);
       // B is a child and was never among the roots. Afterwards A must still be one, and B must
       // not have become one, which is why looking for plain "B" finds nothing.
       ctx.scene().RootRemoved(b.transform());
       EXPECT_EQ(ctx.scene().Find("A"), &a);
       EXPECT_EQ(ctx.scene().Find("B"), nullptr);
     }},
    {"a build ended that never began", "EndBuild without BeginBuild", 1,
     [](SceneTestContext& ctx) {
       ctx.scene().EndBuild();
       // The count stays at zero: a component added now is created at once, and one added inside
       // a build waits for its end.
       auto& now = ctx.Create("Now").AddComponent<HookRecorder>();
       EXPECT_EQ(now.created, 1);
       ctx.scene().BeginBuild();
       auto& later = ctx.Create("Later").AddComponent<HookRecorder>();
       // Had the extra EndBuild taken the count to -1, BeginBuild would only bring it back to 0
       // and this component would be created at once.
       EXPECT_EQ(later.created, 0);
       ctx.scene().EndBuild();
       EXPECT_EQ(later.created, 1);
     }},
    {"a layer past the 32", "a layer is one of the 32", 2,
     [](SceneTestContext& ctx) {
       SceneObject& a = ctx.Create("A");
       // Starting from 5 tells the two possible outcomes apart: a layer out of range falls back to
       // 0 and does not keep the previous value.
       a.SetLayer(5);
       a.SetLayer(32);
       EXPECT_EQ(a.layer(), 0);
       // 31 is the highest layer accepted. It also moves the layer off 0 again, so that the
       // fallback after -1 can be seen. The two refused values, 32 and -1, are the 2 in this row.
       a.SetLayer(31);
       EXPECT_EQ(a.layer(), 31);
       a.SetLayer(-1);
       EXPECT_EQ(a.layer(), 0);
     }},
    {"a sequence started twice", "a sequence starts once", 1,
     [](SceneTestContext& ctx) {
       auto& waiter = ctx.Create("W").AddComponent<Waiter>();
       Sequence sequence = waiter.TwoFrames();
       // The first start takes the sequence over by move, so the second one is handed a variable
       // that was already moved from. One live sequence and two steps in the end show that the
       // second start added nothing.
       waiter.StartSequence(std::move(sequence));
       waiter.StartSequence(std::move(sequence));  // the broken promise
       EXPECT_EQ(ctx.scene().liveSequenceCount(), 1);
       ctx.RunFrames(3);
       EXPECT_EQ(waiter.steps, 2);
       EXPECT_EQ(ctx.scene().liveSequenceCount(), 0);
     }},
    {"changes watched before the component is on an object", "a component watches changes only once it is on an object",
     1,
     [](SceneTestContext& ctx) {
       auto owned = std::make_unique<Watcher>();
       // The watcher is still held only by its unique_ptr, with no object whose transform it could
       // watch.
       owned->WatchChanges();
       SceneObject& a = ctx.Create("A");
       auto& watcher = static_cast<Watcher&>(a.AddComponent(std::move(owned)));
       a.transform().SetPosition({1, 0, 0});
       EXPECT_EQ(watcher.moves, 0) << "it never began to watch";
       // Asking again once attached has to work. Only the move to {2, 0, 0} is counted, so moves
       // ends at 1 and not 2.
       watcher.WatchChanges();
       a.transform().SetPosition({2, 0, 0});
       EXPECT_EQ(watcher.moves, 1);
     }},
    {"a component added while the scene goes", "a component added to an object of a scene being destroyed", 1,
     [](SceneTestContext& ctx) {
       SceneObject& heir = ctx.Create("Heir");
       // Heir is created first and is still there when Leaver's destructor runs, so AddComponent
       // is called on a live object whose scene is already on its way out.
       ctx.Create("Leaver").AddComponent<LeavesSomethingBehind>().heir = &heir;
       engine::services.scenes.Unload();  // the sanitizer build sees anything left over
       EXPECT_EQ(engine::services.scenes.current(), nullptr);
     }},
};

TEST(SceneBrokenPromiseDeathTest, EachStopsTheTestBuildWithItsMessage) {
  // With asserts off nothing would end the process, and each EXPECT_DEATH would fail.
  if (!snake::kAssertsOn) GTEST_SKIP() << "this build takes the way out";
  for (const BrokenPromise& p : kPromises) {
    SCOPED_TRACE(p.name);
    // The statement runs in a child process, so the context is built inside it and nothing done
    // there reaches the next row. The process ends at the broken promise, which leaves the checks
    // after it to the test below.
    EXPECT_DEATH(
        {
          SceneTestContext ctx;
          p.run(ctx);
        },
        std::string("assertion failed: ") + p.message);
  }
}

TEST(SceneBrokenPromise, EachTakesItsWayOutInARelease) {
  for (const BrokenPromise& p : kPromises) {
    SCOPED_TRACE(p.name);
    // Declared outside the inner block so that it outlives the context: promises broken while the
    // scene is torn down are counted as well.
    PromiseCatcher caught;
    {
      SceneTestContext ctx;
      p.run(ctx);
    }
    EXPECT_EQ(caught.count(), Caught(p.broken));
    // A row that breaks its promise twice must give the same message both times, and no other
    // promise may break along the way.
    for (const std::string& message : caught.messages()) EXPECT_EQ(message, p.message);
  }
}

}  // namespace
