/*
 * Drives a PointerDevice directly with mouse and touch calls and reads the result from the Pointer
 * behind it, with no window or SDL event involved. Each step makes its device calls, begins a
 * frame and then checks the pointer, since pressed and released are answers about one frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/PointerDevice.h"
#include "engine/services/Pointer.h"

namespace {
using engine::Pointer;
using engine::PointerDevice;

class PointerDeviceTest : public ::testing::Test {
 protected:
  void Frame() { pointer.BeginFrame(); }
  Pointer pointer;
  // Declared after pointer because members are built in order, and the device is given the pointer
  // when it is constructed.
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
  // The mouse is shut out as well while finger 7 holds the pointer, so the position stays at 100,
  // 100.
  device.MouseDown({1, 1});
  device.MouseMove({2, 2});
  Frame();
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), (Vec2{100, 100}));

  device.TouchUp(8, {600, 600});
  Frame();
  EXPECT_TRUE(pointer.held()) << "the other finger lifting is not a release";
  device.TouchMove(7, {120, 130});
  // Move and lift fall in one frame; the lift's own position, 125, 135, is the one that counts.
  device.TouchUp(7, {125, 135});
  Frame();
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{125, 135}));

  device.TouchDown(8, {50, 60});  // now any finger may take it
  Frame();
  EXPECT_TRUE(pointer.pressedThisFrame());
}

TEST_F(PointerDeviceTest, LostFocusOrCancelledTouchReleasesAndTheStaleLiftIsIgnored) {
  // Both rounds use the same device and pointer, so each has to end with nothing held.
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
    // Finger 3 was cancelled and the press now belongs to the mouse, so this lift has no owner to
    // release.
    if (touch) device.TouchUp(3, {10, 10});
    Frame();
    EXPECT_TRUE(pointer.held());
    device.MouseUp({70, 70});
    Frame();
  }
}

}  // namespace
