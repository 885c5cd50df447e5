/*
 * Feeds press, move and release calls to a pointer and reads back what each frame sees. BeginFrame
 * publishes the input that came in since the last frame, so a check only means something after it.
 * A press and a release take separate frames, even if both came before the first.
 */
#include <gtest/gtest.h>

#include "engine/services/Pointer.h"

using namespace snake;

namespace {

TEST(Pointer, PressHoldRelease) {
  engine::Pointer p;
  p.Press({5, 6});
  p.BeginFrame();
  EXPECT_TRUE(p.pressedThisFrame());
  EXPECT_TRUE(p.held());
  EXPECT_EQ(p.position(), (Vec2{5, 6}));
  p.MoveTo({7, 8});
  p.BeginFrame();
  EXPECT_FALSE(p.pressedThisFrame());
  EXPECT_TRUE(p.held());
  EXPECT_EQ(p.position(), (Vec2{7, 8}));
  p.Release();
  p.BeginFrame();
  EXPECT_TRUE(p.releasedThisFrame());
  EXPECT_FALSE(p.held());
  p.BeginFrame();
  EXPECT_FALSE(p.releasedThisFrame());
}

TEST(Pointer, ATapBetweenTwoFramesIsNeverLost) {
  engine::Pointer p;
  p.Press({1, 1});
  p.Release();
  p.BeginFrame();
  EXPECT_TRUE(p.pressedThisFrame());
  // The release was held back by the first BeginFrame, so this second one reports it.
  p.BeginFrame();
  EXPECT_TRUE(p.releasedThisFrame());
  p.BeginFrame();
  EXPECT_FALSE(p.held());
}

TEST(Pointer, LiftAndPressAgainBetweenFramesShowsTheLiftFirst) {
  engine::Pointer p;
  p.Press({1, 1});
  p.BeginFrame();
  p.Release();
  p.Press({9, 9});
  p.BeginFrame();
  EXPECT_TRUE(p.releasedThisFrame());
  p.BeginFrame();
  EXPECT_TRUE(p.pressedThisFrame());
  EXPECT_EQ(p.position(), (Vec2{9, 9}));
}

}  // namespace
