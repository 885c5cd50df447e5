/*
 * Drives a PointerDevice with mouse and touch calls and reads the outcome from the Pointer behind
 * it. The device passes on one gesture at a time: the first press takes the pointer, and other
 * fingers or the mouse are ignored until that one lifts or Cancel drops it. A PressClaim set on
 * the device is asked about a new press first and may keep it, with its moves and lift, away from
 * the pointer. Pressed, held and released are read after BeginFrame, so the tests call Frame
 * between the device calls and those checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/PointerDevice.h"
#include "engine/services/Pointer.h"

using namespace snake;

namespace {
using engine::Pointer;
using engine::PointerDevice;

class PointerDeviceTest : public ::testing::Test {
 protected:
  void Frame() { pointer.BeginFrame(); }
  // Declared before the device, which is built on it; the other way round the device would be
  // given a pointer not yet constructed.
  Pointer pointer;
  PointerDevice device{pointer};
};

TEST_F(PointerDeviceTest, MouseDragPressesMovesAndReleases) {
  device.MouseDown({10, 20});
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{10, 20}));
  device.MouseMove({30, 40});
  Frame();
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), (Vec2{30, 40}));
  device.MouseUp({35, 45});
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame());
}

TEST_F(PointerDeviceTest, FirstFingerOwnsThePointerUntilItLifts) {
  device.TouchDown(7, {100, 100});
  device.TouchDown(8, {500, 500});  // a second finger changes nothing
  device.TouchMove(8, {600, 600});
  device.MouseDown({1, 1});
  device.MouseMove({2, 2});
  Frame();
  EXPECT_TRUE(pointer.held());
  // Neither the second finger's moves nor the mouse's may show here; 100, 100 is where finger 7
  // went down.
  EXPECT_EQ(pointer.position(), (Vec2{100, 100}));

  device.TouchUp(8, {600, 600});
  Frame();
  EXPECT_TRUE(pointer.held()) << "the other finger lifting is not a release";
  device.TouchMove(7, {120, 130});
  device.TouchUp(7, {125, 135});
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{125, 135}));

  device.TouchDown(8, {50, 60});  // now any finger may take it
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame());
}

TEST_F(PointerDeviceTest, LostFocusOrCancelledTouchReleasesAndTheStaleLiftIsIgnored) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    if (touch) device.TouchDown(3, {10, 10});
    else device.MouseDown({10, 10});
    Frame();
    ASSERT_TRUE(pointer.held());

    device.Cancel();
    Frame();
    EXPECT_TRUE(pointer.releasedThisFrame());
    EXPECT_FALSE(device.held());

    // The lift the window never saw may still arrive later: it must not end a new press.
    device.MouseDown({70, 70});
    // Finger 3 was dropped by Cancel and the mouse holds the pointer now, so this lift belongs to
    // no press.
    if (touch) device.TouchUp(3, {10, 10});
    Frame();
    EXPECT_TRUE(pointer.held());
    device.MouseUp({70, 70});
    Frame();
  }
}

// A control that takes the presses inside x < 50 and writes down what it was given. It may lift
// the pointer as it takes one, as the pause does.
class LeftEdgeClaim : public engine::PressClaim {
 public:
  explicit LeftEdgeClaim(PointerDevice& device) : device_(device) {}
  // Returning true takes the press. The device is still inside its own MouseDown or TouchDown
  // here, so a Cancel made from this call must not drop the press being taken: its lift is still
  // expected at ClaimedRelease.
  bool ClaimPress(engine::PressGesture gesture, Vec2 at) override {
    if (at.x >= 50) return false;
    claimed.push_back(gesture);
    if (liftsThePointer) device_.Cancel();
    return true;
  }
  // Called even when the lift happens off the control, so the position is kept for the test to
  // look at.
  void ClaimedRelease(engine::PressGesture gesture, Vec2 at) override { released.push_back({gesture, at}); }

  struct Release {
    engine::PressGesture gesture;
    Vec2 at;
  };
  std::vector<engine::PressGesture> claimed;
  std::vector<Release> released;
  bool liftsThePointer = false;

 private:
  PointerDevice& device_;
};

TEST_F(PointerDeviceTest, AClaimedPressItsMovesAndItsLiftNeverReachThePointer) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    // Puts the position back to 0, 0, which the check after the drag relies on: the mouse round
    // ends with the pointer at 100, 100.
    pointer.Reset();
    LeftEdgeClaim claim(device);
    device.SetClaim(&claim);
    if (touch) device.TouchDown(4, {10, 10});
    else device.MouseDown({10, 10});
    Frame();
    EXPECT_FALSE(pointer.held());
    EXPECT_FALSE(pointer.pressedThisFrame());
    ASSERT_EQ(claim.claimed.size(), 1u);
    if (touch) device.TouchMove(4, {300, 300});
    else device.MouseMove({300, 300});
    Frame();
    EXPECT_EQ(pointer.position(), (Vec2{0, 0})) << "the claimed drag does not move the pointer";
    if (touch) device.TouchUp(4, {310, 320});
    else device.MouseUp({310, 320});
    Frame();
    EXPECT_FALSE(pointer.releasedThisFrame());
    ASSERT_EQ(claim.released.size(), 1u);
    EXPECT_EQ(claim.released[0].gesture, claim.claimed[0]);
    EXPECT_EQ(claim.released[0].at, (Vec2{310, 320})) << "lifted off the control: the claim decides";

    // A press outside the control is the pointer's, as before.
    if (touch) device.TouchDown(4, {100, 100});
    else device.MouseDown({100, 100});
    Frame();
    EXPECT_TRUE(pointer.pressedThisFrame());
    EXPECT_EQ(claim.claimed.size(), 1u);
    if (touch) device.TouchUp(4, {100, 100});
    else device.MouseUp({100, 100});
    Frame();
    EXPECT_TRUE(pointer.releasedThisFrame());
    EXPECT_EQ(claim.released.size(), 1u) << "the pointer's lift is not the claim's";
    // The claim is a local of this round and the device outlives it, so the device has to let go
    // of it first.
    device.SetClaim(nullptr);
  }
}

TEST_F(PointerDeviceTest, ASecondFingerMayPressAControlThatLiftsTheFirstOne) {
  LeftEdgeClaim claim(device);
  claim.liftsThePointer = true;
  device.SetClaim(&claim);
  device.TouchDown(7, {200, 200});
  Frame();
  ASSERT_TRUE(pointer.pressedThisFrame());

  device.TouchDown(8, {20, 20});
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame()) << "the control lifted the steering finger";
  ASSERT_EQ(claim.claimed.size(), 1u);

  // The first finger, still down, neither steers nor lifts anything now; the second's lift is
  // the control's.
  device.TouchMove(7, {250, 250});
  device.TouchUp(7, {250, 250});
  device.TouchUp(8, {22, 22});
  Frame();
  EXPECT_FALSE(pointer.held());
  EXPECT_FALSE(pointer.releasedThisFrame());
  ASSERT_EQ(claim.released.size(), 1u);
  EXPECT_EQ(claim.released[0].gesture, claim.claimed[0]);

  device.TouchDown(7, {200, 200});
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame()) << "pressed again, the finger is the pointer's";
  device.SetClaim(nullptr);
}

TEST_F(PointerDeviceTest, CancelForgetsTheClaimedPressesTheirLiftsDoNothing) {
  LeftEdgeClaim claim(device);
  device.SetClaim(&claim);
  device.MouseDown({10, 10});
  device.TouchDown(5, {20, 20});
  // The mouse and a finger can be claimed side by side, as neither holds the pointer.
  ASSERT_EQ(claim.claimed.size(), 2u);
  device.Cancel();
  device.MouseUp({10, 10});
  device.TouchUp(5, {20, 20});
  Frame();
  EXPECT_TRUE(claim.released.empty());
  EXPECT_FALSE(pointer.held());
  EXPECT_FALSE(pointer.releasedThisFrame());

  // No Frame is needed before the check, as the claim is asked during MouseDown itself.
  device.MouseDown({10, 10});
  EXPECT_EQ(claim.claimed.size(), 3u) << "the mouse presses the control again";
  device.SetClaim(nullptr);
}

}  // namespace
