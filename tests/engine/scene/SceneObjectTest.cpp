/*
 * Checks when a component's hooks run as objects are switched on and off, moved between parents or
 * added late. The tests build small hierarchies in a SceneTestContext, run frames, and read the
 * counters of HookRecorder or the order of entries in a shared log. Creation is expected inside
 * the very call that makes an object active, while the start hook waits for the next frame; both
 * happen once. Lookup by path and type, and the faults thrown by empty references and bad indices,
 * are covered too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FakeComponents.h"
#include "SceneTestContext.h"
#include "engine/scene/Ref.h"

using namespace snake;

namespace {
using testing_support::HookRecorder;
using testing_support::SceneTestContext;

TEST(SceneObject, ActiveInHierarchyNeedsEveryAncestorActive) {
  SceneTestContext ctx;
  auto& a = ctx.Create("A");
  auto& b = ctx.Create("B", &a);
  auto& c = ctx.Create("C", &b);
  EXPECT_TRUE(c.activeInHierarchy());
  a.SetActive(false);
  // Switching A off leaves C's own flag alone; only the answer for the whole hierarchy changes.
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  a.SetActive(true);
  b.SetActive(false);
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(a.activeInHierarchy());
  // Moving under an active parent, out to the root, and back under the inactive one.
  c.transform().SetParent(&a.transform());
  EXPECT_TRUE(c.activeInHierarchy());
  // D hangs below C to show that a move changes the state of everything under the moved object,
  // not just of the object itself.
  auto& d = ctx.Create("D", &c);
  EXPECT_TRUE(d.activeInHierarchy());
  c.transform().SetParent(nullptr);
  EXPECT_TRUE(d.activeInHierarchy());
  c.transform().SetParent(&b.transform());
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_FALSE(d.activeInHierarchy());
}

TEST(SceneObject, InactiveObjectsGetNoCallsAndAreCreatedWhenFirstActive) {
  SceneTestContext ctx;
  auto& parent = ctx.Create("Parent");
  parent.SetActive(false);
  auto& child = ctx.Create("Child", &parent);
  auto& rec = child.AddComponent<HookRecorder>();
  ctx.RunFrames(3);
  EXPECT_EQ(rec.created, 0);
  EXPECT_EQ(rec.frameUpdates, 0);
  parent.SetActive(true);
  // No frame has run since SetActive, so creation happened inside that call. The start and the
  // first update need the frame that follows.
  EXPECT_EQ(rec.created, 1);
  ctx.RunFrames(1);
  EXPECT_EQ(rec.started, 1);
  EXPECT_EQ(rec.frameUpdates, 1);
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(rec.created, 1);  // created once, ever
}

// Overrides only the physics step: the frame passes learn to pass it by, the tick pass must not.
class PhysicsOnly : public engine::Component {
 public:
  int started = 0;
  int physicsSteps = 0;

 protected:
  void BeforeFirstFrame() override { ++started; }
  void PhysicsStep() override { ++physicsSteps; }
};

TEST(SceneObject, ComponentsKeepEveryHookTheyOverrideWhileIdleOnesArePassedBy) {
  SceneTestContext ctx;
  auto& a = ctx.Create("A");
  auto& physicsOnly = a.AddComponent<PhysicsOnly>();
  auto& rec = a.AddComponent<HookRecorder>();
  ctx.RunFrames(50);  // 50/60 s: about forty 0.02 s ticks
  EXPECT_EQ(physicsOnly.started, 1);
  // Both components were there from the first frame, so their tick counts must agree exactly,
  // whatever the number of ticks turns out to be.
  EXPECT_EQ(physicsOnly.physicsSteps, rec.physicsSteps);
  EXPECT_GT(rec.physicsSteps, 30);
  EXPECT_EQ(rec.frameUpdates, 50);
  EXPECT_EQ(rec.lateUpdates, 50);
  // A component added later of a type already seen idle still starts and steps.
  auto& later = ctx.Create("B").AddComponent<PhysicsOnly>();
  // Ticks from before the new component existed are subtracted, leaving only those that it could
  // have received.
  const int before = rec.physicsSteps;
  ctx.RunFrames(10);
  EXPECT_EQ(later.started, 1);
  EXPECT_EQ(later.physicsSteps, rec.physicsSteps - before);
  EXPECT_GT(later.physicsSteps, 0);
}

TEST(SceneObject, AComponentWaitingOnAnInactiveObjectKeepsTheHooksItsTypeUses) {
  SceneTestContext ctx;
  ctx.Create("Seen").AddComponent<PhysicsOnly>();  // shows the frame passes that the type is idle there
  auto& waiting = ctx.Create("Waiting");
  waiting.SetActive(false);
  auto& physicsOnly = waiting.AddComponent<PhysicsOnly>();
  auto& rec = waiting.AddComponent<HookRecorder>();
  ctx.RunFrames(30);
  // Thirty frames go by inactive and thirty active. The recorder's count of exactly 30 updates
  // shows that none came from the waiting half.
  waiting.SetActive(true);
  ctx.RunFrames(30);
  EXPECT_EQ(rec.frameUpdates, 30);
  EXPECT_EQ(rec.lateUpdates, 30);
  // Thirty frames are half a second, about 25 ticks of 0.02 s, so 20 leaves a margin.
  EXPECT_GT(physicsOnly.physicsSteps, 20);
  EXPECT_EQ(physicsOnly.physicsSteps, rec.physicsSteps);
}

// Switches another object on the moment it is created itself.
class ActivatesOnCreation : public engine::Component {
 public:
  // Left null, the component does nothing when it is created.
  engine::SceneObject* target = nullptr;

 protected:
  void Created() override {
    if (target) target->SetActive(true);
  }
};

TEST(SceneObject, ACreationThatSwitchesAnotherObjectOnCreatesItsComponentsOnce) {
  SceneTestContext ctx;
  auto& later = ctx.Create("Later");
  later.SetActive(false);
  auto& laterRec = later.AddComponent<HookRecorder>();
  auto& switcher = ctx.Create("Switcher");
  switcher.SetActive(false);
  switcher.AddComponent<ActivatesOnCreation>().target = &later;
  auto& switcherRec = switcher.AddComponent<HookRecorder>();
  // Later is switched on from inside this call, while Switcher's own components are being created,
  // so one round of creation runs within another. Neither recorder may be missed or created twice.
  switcher.SetActive(true);
  EXPECT_EQ(laterRec.created, 1);
  EXPECT_EQ(switcherRec.created, 1);
  // Still pending ones are not forgotten: one made under an inactive parent, switched on later.
  auto& parent = ctx.Create("Parent");
  parent.SetActive(false);
  auto& childRec = ctx.Create("Child", &parent).AddComponent<HookRecorder>();
  ctx.RunFrames(2);
  EXPECT_EQ(childRec.created, 0);
  parent.SetActive(true);
  EXPECT_EQ(childRec.created, 1);
  ctx.RunFrames(1);
  // One creation for each of the three recorders: the extra frame must not create any of them
  // again.
  EXPECT_EQ(laterRec.created + switcherRec.created + childRec.created, 3);
}

// Writes its hooks into a shared log.
class HookLog : public engine::Component {
 public:
  // Keeps a reference to the caller's vector, so components on different objects write into one
  // list and its order is the order of their calls.
  HookLog(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

 protected:
  void BeforeFirstFrame() override { log_.push_back(name_ + " start"); }
  void PhysicsStep() override { log_.push_back(name_ + " step"); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// Every way a waiting component can come to run starts it before the next frame's first physics
// step (any component's), once, however long it waited while frames went by.
TEST(SceneObject, AWaitingComponentStartsBeforeTheNextStepsWhicheverWayItComesToRun) {
  // makeWait is applied before any frame has run and makeRun five frames later. Each way must undo
  // its own wait, or the component never starts.
  struct Way {
    const char* name;
    std::function<void(engine::SceneObject& object, engine::Component& waiting)> makeWait;
    std::function<void(SceneTestContext&, engine::SceneObject& object, engine::Component& waiting)> makeRun;
  };
  // The return type is spelled out because plain deduction would drop the reference and try to
  // copy the object. The object must have a parent.
  auto parentOf = [](engine::SceneObject& o) -> engine::SceneObject& { return o.transform().parent()->object(); };
  const Way ways[] = {
      {"object switched on", [](auto& o, auto&) { o.SetActive(false); },
       [](auto&, auto& o, auto&) { o.SetActive(true); }},
      {"parent switched on", [&](auto& o, auto&) { parentOf(o).SetActive(false); },
       [&](auto&, auto& o, auto&) { parentOf(o).SetActive(true); }},
      {"component enabled", [](auto&, auto& c) { c.SetEnabled(false); },
       [](auto&, auto&, auto& c) { c.SetEnabled(true); }},
      {"moved under an active parent", [&](auto& o, auto&) { parentOf(o).SetActive(false); },
       [](SceneTestContext& ctx, auto& o, auto&) { o.transform().SetParent(&ctx.Create("Elsewhere").transform()); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    SceneTestContext ctx;
    std::vector<std::string> log;
    // Made before the waiting one, so going by creation order alone would put its step first in
    // the log.
    ctx.Create("Running").AddComponent<HookLog>(log, "running");
    auto& parent = ctx.Create("Parent");
    auto& object = ctx.Create("Object", &parent);
    auto& waiting = object.AddComponent<HookLog>(log, "waiting");
    way.makeWait(object, waiting);
    ctx.RunFrames(5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "waiting start"), 0);
    way.makeRun(ctx, object, waiting);
    // Drops the steps logged during the wait, so that log[0] is the first call after the component
    // came to run.
    log.clear();
    ctx.RunFrames(3);
    // Stops here if the log is too short, since the next lines index into it. Three frames are
    // 0.05 s, enough for a 0.02 s tick.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "waiting start");
    EXPECT_EQ(log[1], "running step");
    EXPECT_EQ(std::count(log.begin(), log.end(), "waiting start"), 1);
  }
}

TEST(SceneObject, FindsObjectsAndComponentsByPathAndType) {
  SceneTestContext ctx;
  auto& snake = ctx.Create("Snake");
  auto& anchor = ctx.Create("HeadAnchor", &snake);
  auto& head = ctx.Create("Head", &anchor);
  head.AddComponent<HookRecorder>("head");
  EXPECT_EQ(ctx.scene().Find("Snake/HeadAnchor/Head"), &head);
  EXPECT_EQ(ctx.scene().Find("Snake/Nope"), nullptr);
  EXPECT_EQ(head.Path(), "Snake/HeadAnchor/Head");
  EXPECT_NE(head.GetComponent<HookRecorder>(), nullptr);
  // The recorder sits on Head, a child of this object: GetComponent looks at the object itself and
  // not below it.
  EXPECT_EQ(anchor.GetComponent<HookRecorder>(), nullptr);
}

TEST(Ref, MissingReferenceAndIndexOutsideAListAreAuthoringFaults) {
  engine::Ref<engine::SceneObject> none;
  // The throw comes from the arrow on an empty reference, before name() is reached.
  EXPECT_THROW(none->name(), engine::AuthoringFault);
  engine::List<int> list{1, 2};
  EXPECT_EQ(list[1], 2);
  // Two items make 0 and 1 the valid indices. One past the end and a negative index are both
  // refused.
  EXPECT_THROW(list[2], engine::AuthoringFault);
  EXPECT_THROW(list[-1], engine::AuthoringFault);
}

}  // namespace

// Created comes when the object is first active in the hierarchy, however it gets there: switched
// on, or moved out from under an inactive parent.
TEST(SceneObject, AComponentMovedFromAnInactiveParentToAnActiveOneIsCreatedThen) {
  SceneTestContext ctx;
  auto& hidden = ctx.Create("Hidden");
  hidden.SetActive(false);
  auto& child = ctx.Create("Child", &hidden);
  auto& recorder = child.AddComponent<HookRecorder>();
  EXPECT_EQ(recorder.created, 0);
  child.transform().SetParent(nullptr);
  EXPECT_EQ(recorder.created, 1);
  // A second trip under the hidden parent and out again must not create the component anew.
  child.transform().SetParent(&hidden.transform());
  child.transform().SetParent(nullptr);
  EXPECT_EQ(recorder.created, 1);
}
