// Route finding of the built-in player on courses built in code: it follows walls where the chain
// cannot reach through the air, crosses checkpoints only where the head has ground, and rests
// before the heat runs out.

#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/Course.h"
#include "autoplay/Planner.h"

namespace {
using autoplay::Box;
using autoplay::Course;
using autoplay::Leg;
using autoplay::Planner;
using autoplay::Rules;

constexpr Box kGround{-8, -1, 8, 0};
constexpr Box kWall{2, 0, 3, 12};
constexpr float kBeside = 2.0f - 0.57f;  // the head's centre beside the wall's left face

Course CourseOf(std::vector<Box> boxes, Vec2 goal) {
  Course c;
  c.boxes = std::move(boxes);
  c.goal = goal;
  c.goalRadius = 0.9f;
  c.hasGoal = true;
  return c;
}

float Length(const Leg& leg, std::size_t from, std::size_t to) {
  float total = 0.0f;
  for (std::size_t i = from + 1; i <= to; ++i) total += Distance(leg.route[i - 1].at, leg.route[i].at);
  return total;
}

TEST(Planner, ClimbsAlongAWallToAHeightTheChainCannotReachThroughTheAir) {
  Rules rules;
  Planner withWall(CourseOf({kGround, kWall}, {2.5f, 13.4f}), rules);
  Planner withoutWall(CourseOf({kGround}, {2.5f, 13.4f}), rules);

  const Leg up = withWall.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});
  const Leg none = withoutWall.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});

  ASSERT_EQ(up.end, Leg::End::Goal);
  EXPECT_EQ(none.end, Leg::End::None);
  EXPECT_LT(none.highest.y, rules.Leash() + rules.probeLength + 1.0f) << "no higher than the chain reaches";
  for (const auto& stop : up.route) {
    if (stop.at.y > rules.Leash() && stop.at.y < kWall.yMax) {
      EXPECT_NEAR(stop.at.x, kBeside, 0.05f)
          << "above the chain's reach the route keeps to the wall, at y " << stop.at.y;
    }
  }
}

TEST(Planner, CrossesACheckpointOnlyWhereTheHeadHasGround) {
  // A checkpoint across the course at 8 cuts the chain: beside the wall the head has ground of its
  // own; out in the air it would fall.
  Course course = CourseOf({kGround, kWall, {-4.5f, 4, -1.5f, 5}}, {2.5f, 13.4f});
  const std::vector<Box> gates = {{-4.8f, 7.75f, 4.8f, 8.25f}};
  course.gates = gates;
  Planner planner(course, Rules{});

  const Leg route = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, gates);

  ASSERT_EQ(route.end, Leg::End::Goal);
  bool crossed = false;
  for (std::size_t i = 1; i < route.route.size(); ++i) {
    const Vec2 a = route.route[i - 1].at;
    const Vec2 b = route.route[i].at;
    const float t = course.GateCrossing(a, b, Rules{}.headRadius);
    if (t <= 0.0f) continue;
    crossed = true;
    const Vec2 at = a + (b - a) * t;
    EXPECT_TRUE(course.SupportAt(at, Rules{}.probeLength)) << "crosses at (" << at.x << ", " << at.y << ")";
  }
  EXPECT_TRUE(crossed);
}

// A tall wall with ledges beside it, a little apart from it.
Course LedgedWall() {
  return CourseOf({kGround, {2, 0, 3, 24}, {-3, 6, 0.5f, 7}, {-3, 13, 0.5f, 14}, {-3, 20, 0.5f, 21}}, {2.5f, 25.4f});
}

TEST(Planner, RestsOnLedgesBeforeTheHeatRunsOut) {
  Rules rules;
  rules.heatSeconds = 3.0f;  // heat for about half the climb
  Planner planner(LedgedWall(), rules);

  const Leg route = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});

  ASSERT_EQ(route.end, Leg::End::Rest) << "the first stretch ends in a rest";
  const float budget = 1.0f / planner.HeatOf(1.0f);  // path that takes the snake from calm to shaking
  std::size_t last = 0;
  int rests = 0;
  for (std::size_t i = 1; i < route.route.size(); ++i) {
    const auto how = route.route[i].how;
    if (how != Leg::End::Rest && how != Leg::End::Goal) continue;
    EXPECT_LT(Length(route, last, i), budget) << "steering from stop " << last << " to " << i;
    if (how == Leg::End::Rest) {
      ++rests;
      const float y = route.route[i].at.y;
      EXPECT_TRUE(std::fabs(y - 7.57f) < 0.05f || std::fabs(y - 14.57f) < 0.05f || std::fabs(y - 21.57f) < 0.05f)
          << "rests on a ledge, not at " << y;
    }
    last = i;
  }
  EXPECT_GE(rests, 1);
}

TEST(Planner, AHotStartRestsSooner) {
  Planner planner(LedgedWall(), Rules{});

  const Leg cool = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});
  const Leg hot = planner.Plan({0.0f, 0.5f}, 0.6f, 0.0f, {});

  ASSERT_NE(cool.end, Leg::End::None);
  ASSERT_NE(hot.end, Leg::End::None);
  EXPECT_GT(hot.seconds, cool.seconds) << "more resting on the way";
  EXPECT_EQ(hot.end, Leg::End::Rest);
  EXPECT_LT(hot.points.back().y, cool.points.back().y) << "the first rest comes lower down";
}

}  // namespace
