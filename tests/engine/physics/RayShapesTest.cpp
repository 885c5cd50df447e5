/*
 * Exercises the ray functions for a sphere and a box on their own, without a scene, against
 * distances worked out by hand. Each returns an optional hit, which is empty when the ray misses,
 * stops short or starts inside the shape.
 */
#include <gtest/gtest.h>

#include "engine/physics/RayShapes.h"

using namespace snake;

namespace {
using engine::RayBox;
using engine::RaySphere;

struct SphereCase {
  const char* what;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  bool hit;
  float distance;
};

TEST(RayShapes, SphereCases) {
  // The sphere has radius 1 at the origin, so from y 5 its surface is 4 away: length 10 hits, 3.9
  // does not. A start exactly on the surface, heading in, is a hit at 0. The distance in a row
  // without a hit is not read.
  const SphereCase cases[] = {
      {"straight at it", {0, 5, 0}, {0, -1, 0}, 10, true, 4},
      {"too short", {0, 5, 0}, {0, -1, 0}, 3.9f, false, 0},
      {"from the centre", {0, 0, 0}, {0, -1, 0}, 10, false, 0},
      {"from just inside the surface", {0, 0.999f, 0}, {0, 1, 0}, 10, false, 0},
      {"from the surface, heading in", {0, 1, 0}, {0, -1, 0}, 10, true, 0},
      {"heading away", {0, 5, 0}, {0, 1, 0}, 10, false, 0},
      {"passing beside", {1.01f, 5, 0}, {0, -1, 0}, 10, false, 0},
  };
  for (const SphereCase& k : cases) {
    const auto hit = RaySphere(k.origin, k.direction, k.maxDistance, {0, 0, 0}, 1.0f);
    ASSERT_EQ(hit.has_value(), k.hit) << k.what;
    if (hit) {
      EXPECT_NEAR(hit->distance, k.distance, 1e-5f) << k.what;
    }
  }
}

TEST(RayShapes, BoxHitsItsNearFaceWithThatFacesNormal) {
  // The last argument holds half extents, so the top is at y 0.5 and the distance is 5 - 0.5 =
  // 4.5.
  const auto top = RayBox({0.3f, 5, 0.2f}, {0, -1, 0}, 10, {0, 0, 0}, Quat::Identity(), {1, 0.5f, 1});
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->distance, 4.5f, 1e-5f);
  EXPECT_NEAR(top->normal.y, 1.0f, 1e-6f);

  const auto side = RayBox({-5, 0, 0}, {1, 0, 0}, 10, {0, 0, 0}, Quat::Identity(), {1, 0.5f, 1});
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->distance, 4.0f, 1e-5f);
  EXPECT_NEAR(side->normal.x, -1.0f, 1e-6f);
}

TEST(RayShapes, RotatedBoxIsTestedInItsOwnFrame) {
  // A thin, long box turned 90 degrees about Z stands upright: 4 tall, 0.2 wide.
  const Quat upright = Quat::Euler(0, 0, 90);
  // Turned upright, the half extent of 2 points along Y: the top is at y 2, and 3 away from y 5.
  const Vec3 half{2, 0.1f, 1};
  const auto down = RayBox({0, 5, 0}, {0, -1, 0}, 10, {0, 0, 0}, upright, half);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->distance, 3.0f, 1e-4f);
  EXPECT_FALSE(RayBox({0.5f, 5, 0}, {0, -1, 0}, 10, {0, 0, 0}, upright, half)) << "beside the thin side";
  // Height 1.5 is inside the upright box but above an unturned one, which would be hit after 1.4.
  EXPECT_FALSE(RayBox({0, 1.5f, 0}, {0, -1, 0}, 10, {0, 0, 0}, upright, half)) << "from inside";
}

}  // namespace
