#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/ShadowFit.h"

using namespace snake;

namespace {
using engine::Bounds;
using engine::FitShadow;
using engine::ShadowFit;
using engine::ShadowView;

// The game's view: a camera 18 units in front of the play plane, turned 10 degrees down, and a sun
// from above and in front.
ShadowView GameView() {
  ShadowView view;
  view.cameraPosition = {0, 5, -18};
  view.cameraRotation = Quat::Euler(10, 0, 0);
  view.fieldOfView = 55;
  view.aspect = 9.0f / 16.0f;
  view.nearClip = 0.3f;
  view.reach = 40;
  view.lightRotation = Quat::Euler(62, -25, 0);
  view.resolution = 1024;
  return view;
}

Bounds Box(Vec3 centre, Vec3 size) {
  return {centre - size * 0.5f, centre + size * 0.5f};
}

// Where a world point lands in the map: texture coordinates and depth, 0 to 1 inside it.
Vec3 InMap(const ShadowFit& fit, Vec3 p) {
  const Vec3 clip = fit.viewProjection.TransformPoint(p);
  return {0.5f * clip.x + 0.5f, 0.5f * clip.y + 0.5f, 0.5f * clip.z + 0.5f};
}

bool Inside(Vec3 p) {
  return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1 && p.z >= 0 && p.z <= 1;
}

TEST(ShadowFit, CoversEveryCasterInViewWithRoomForItsShadow) {
  const Bounds ground = Box({0, -5, 0}, {16, 10, 2});
  const Bounds ledge = Box({2, 5.5f, 0}, {3, 1, 2});
  const ShadowFit fit = FitShadow(GameView(), {ground, ledge});
  ASSERT_TRUE(fit.valid);
  for (const Bounds& b : {ledge}) {
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
      EXPECT_TRUE(Inside(InMap(fit, corner))) << "corner " << i;
    }
  }
  // The ground's top, where the ledge's shadow falls, is in the map too.
  EXPECT_TRUE(Inside(InMap(fit, {2, 0, 0})));
}

TEST(ShadowFit, TakesInACasterAboveTheViewThatShadowsIntoIt) {
  // Far above the picture, straight up the sun's ray from a point the camera sees.
  const ShadowView view = GameView();
  const Vec3 seen{0, 0, 0};
  const Vec3 towardsSun = view.lightRotation * Vec3{0, 0, -1};
  const Vec3 high = seen + towardsSun * 60.0f;
  const ShadowFit fit = FitShadow(view, {Box(seen, {16, 1, 2}), Box(high, {1, 1, 1})});
  ASSERT_TRUE(fit.valid);
  const Vec3 highInMap = InMap(fit, high);
  const Vec3 seenInMap = InMap(fit, seen);
  EXPECT_TRUE(Inside(highInMap)) << highInMap.x << " " << highInMap.y << " " << highInMap.z;
  EXPECT_LT(highInMap.z, seenInMap.z) << "the caster is nearer the light than what it shadows";
}

TEST(ShadowFit, LeavesOutWhatNoPartOfTheViewCanShow) {
  const ShadowView view = GameView();
  // Behind the camera, and far beyond the covered reach.
  EXPECT_FALSE(FitShadow(view, {Box({0, 5, -40}, {4, 4, 4})}).valid);
  EXPECT_FALSE(FitShadow(view, {Box({0, 5, 80}, {4, 4, 4})}).valid);
  EXPECT_FALSE(FitShadow(view, {}).valid);
}

TEST(ShadowFit, CoversOnlyThePartOfTheViewTheCastersSpanSoTexelsStaySmall) {
  // A thin layer of casters across the view gets finer texels than a view filled in depth.
  const ShadowFit thin = FitShadow(GameView(), {Box({0, 0, 0}, {60, 60, 2})});
  const ShadowFit deep = FitShadow(GameView(), {Box({0, 0, 10}, {60, 60, 60})});
  ASSERT_TRUE(thin.valid && deep.valid);
  EXPECT_LT(thin.texelSize * 1.5f, deep.texelSize);
  // The game's layer: at least forty texels a unit, so a sphere of one unit casts a round shadow.
  EXPECT_LT(thin.texelSize, 1.0f / 40.0f);
}

TEST(ShadowFit, AGlidingCameraMovesTheMapInWholeTexels) {
  // A still point keeps its place inside its texel while the camera glides, so shadow edges do not
  // crawl: the map only ever moves by whole texels.
  const std::vector<Bounds> casters = {Box({0, -5, 0}, {16, 10, 2}), Box({0, 20, 0}, {16, 60, 2})};
  const Vec3 point{1.234f, 0.5f, 0.25f};
  ShadowView view = GameView();
  const ShadowFit first = FitShadow(view, casters);
  ASSERT_TRUE(first.valid);
  const Vec3 a = InMap(first, point);
  for (float rise : {0.013f, 0.21f, 0.77f, 1.9f}) {
    view.cameraPosition = GameView().cameraPosition + Vec3{0.6f * rise, rise, 0};
    const ShadowFit moved = FitShadow(view, casters);
    ASSERT_TRUE(moved.valid);
    ASSERT_FLOAT_EQ(moved.texelSize, first.texelSize) << "rise " << rise;
    const Vec3 b = InMap(moved, point);
    const auto texels = [&](float u) { return u * static_cast<float>(first.resolution); };
    for (const float shift : {texels(b.x) - texels(a.x), texels(b.y) - texels(a.y)}) {
      EXPECT_NEAR(shift, std::round(shift), 0.02f) << "rise " << rise;
    }
  }
}

}  // namespace
