// Route finding of the built-in player on courses built in code: it follows walls where the chain
// cannot reach through the air, crosses checkpoints only where the head has ground, and rests
// before the heat runs out.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autoplay/Course.h"
#include "autoplay/Planner.h"

using namespace snake;

namespace {
using autoplay::Box;
using autoplay::Course;
using autoplay::Leg;
using autoplay::Limits;
using autoplay::Planner;
using autoplay::Rules;

// What puts a level beyond the planner, or "" while it is within.
std::string Refusal(const Planner& planner) {
  return planner.usable() ? "" : planner.usable().error().reason;
}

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

// The defaults with one change made.
template <typename T, typename Change>
T With(Change change) {
  T value;
  change(value);
  return value;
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

// A tall course of staggered ledges either side of a gap: every stretch of the route, flown or
// fallen, keeps out of every box, however far from where it starts.
TEST(Planner, NoStretchOfARoutePassesThroughABox) {
  std::vector<Box> boxes = {kGround};
  for (int i = 0; i < 8; ++i) {
    const float y = 3.0f + 4.0f * static_cast<float>(i);
    boxes.push_back(i % 2 == 0 ? Box{-6, y, -0.8f, y + 0.6f} : Box{0.8f, y, 6, y + 0.6f});
  }
  const Course course = CourseOf(boxes, {0.0f, 37.0f});
  Planner planner(course, Rules{});

  const Leg route = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});

  ASSERT_EQ(route.route.back().how, Leg::End::Goal);
  ASSERT_GT(route.route.back().at.y - route.route.front().at.y, 30.0f);
  for (std::size_t i = 1; i < route.route.size(); ++i) {
    const Vec2 a = route.route[i - 1].at;
    const Vec2 b = route.route[i].at;
    EXPECT_TRUE(course.SegmentClear(a, b, 0.0f))
        << "from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
  }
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

// Settings and levels no route can be worked out for are named, and every plan then answers no
// route, instead of sizing the search from them.
TEST(Planner, SaysWhatPutsALevelBeyondIt) {
  struct Case {
    const char* what;
    Rules rules;
    Course course;
    const char* refusal;
  };
  std::vector<Box> crowd(300, Box{-1, 3, 1, 3.5f});
  crowd.push_back(kGround);
  const Case cases[] = {
      {"backwards", With<Rules>([](Rules& r) { r.speed = -6.0f; }), LedgedWall(), "with speed -6"},
      {"standing", With<Rules>([](Rules& r) { r.speed = 0.0f; }), LedgedWall(), "with speed 0"},
      {"past what a tick can aim", With<Rules>([](Rules& r) { r.speed = 61.0f; }), LedgedWall(), "with speed 61"},
      {"near the float limit", With<Rules>([](Rules& r) { r.speed = 3e38f; }), LedgedWall(), "with speed 3e+38"},
      {"bursting at once", With<Rules>([](Rules& r) { r.heatSeconds = 0.0f; }), LedgedWall(), "with burstDuration 0"},
      {"endless probes", With<Rules>([](Rules& r) { r.probeLength = INFINITY; }), LedgedWall(),
       "with collisionDis inf"},
      {"spacing not a number", With<Rules>([](Rules& r) { r.dropSpacing = NAN; }), LedgedWall(),
       "with minSphereDis nan"},
      {"a head turned inside out", With<Rules>([](Rules& r) { r.headRadius = -1.0f; }), LedgedWall(),
       "with a head radius of -1"},
      {"a platform far out", Rules{}, CourseOf({kGround, {1e30f, 0, 3e38f, 1}}, {2.5f, 13.4f}),
       "with a platform, checkpoint or portal more than 1000000 units from the origin"},
      {"too many platforms", Rules{}, CourseOf(crowd, {2.5f, 13.4f}),
       "with 301 solid boxes and 0 checkpoints (at most 256 in all)"},
      {"a wall too tall to climb point by point", Rules{}, CourseOf({kGround, {2, 0, 3, 1e5f}}, {2.5f, 13.4f}),
       "with 133383 route points (at most 2048)"},
  };
  for (const Case& c : cases) {
    Planner planner(c.course, c.rules);

    const Leg leg = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});

    EXPECT_EQ(Refusal(planner), c.refusal) << c.what;
    EXPECT_EQ(leg.end, Leg::End::None) << c.what;
  }
}

// Budgets far beyond any level widen the search's steps instead of its memory; it still finds the
// climb, and needs no rest on the way when the heat never runs out.
TEST(Planner, PlansWithinBoundsWhateverTheBudgets) {
  struct Case {
    const char* what;
    float heatSeconds;
    int chainLength;
    float dropSpacing;
  };
  const Case cases[] = {
      {"a snake that never heats", 1e6f, 14, 0.5f},
      {"the largest heat a float holds", 3e38f, 14, 0.5f},
      {"a chain of billions", 1e6f, 2147483647, 0.5f},
      {"a chain spaced a light year apart", 1e6f, 14, 1e30f},
  };
  for (const Case& c : cases) {
    Rules rules;
    rules.heatSeconds = c.heatSeconds;
    rules.chainLength = c.chainLength;
    rules.dropSpacing = c.dropSpacing;
    Planner planner(LedgedWall(), rules);

    const Leg leg = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});

    EXPECT_EQ(Refusal(planner), "") << c.what;
    EXPECT_LE(planner.labelCount(), Limits{}.labels) << c.what;
    EXPECT_EQ(leg.end, Leg::End::Goal) << c.what << ": one stretch to the portal";
  }
  Rules none;
  none.chainLength = -2147483647 - 1;
  EXPECT_EQ(none.Leash(), 0.0f) << "a chain shorter than nothing holds nothing";
}

// Each bound on the work stops the planner where it is reached, with what it was; a refused
// planner answers no route from then on.
TEST(Planner, StopsAtEachOfItsLimitsAndSaysWhich) {
  struct Case {
    Limits limits;
    const char* refusal;
  };
  const Case cases[] = {
      {With<Limits>([](Limits& l) { l.boxes = 4; }), "with 5 solid boxes and 0 checkpoints (at most 4 in all)"},
      {With<Limits>([](Limits& l) { l.points = 100; }), "route points (at most 100)"},
      {With<Limits>([](Limits& l) { l.kept = 200; }), "with more than 200 flights and checkpoint crossings to keep"},
      {With<Limits>([](Limits& l) { l.tests = 2000; }), "with more than 2000 tests of a flight against a box to make"},
      {With<Limits>([](Limits& l) { l.offers = 50; }), "with a search of more than 50 routes to try"},
      {With<Limits>([](Limits& l) { l.work = 500; }), "with a search of more than 500 steps"},
  };
  for (const Case& c : cases) {
    Planner planner(LedgedWall(), Rules{}, c.limits);

    const Leg first = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});
    const Leg again = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});

    EXPECT_NE(Refusal(planner).find(c.refusal), std::string::npos) << Refusal(planner);
    EXPECT_EQ(first.end, Leg::End::None) << c.refusal;
    EXPECT_EQ(again.end, Leg::End::None) << c.refusal;
  }
  Planner within(LedgedWall(), Rules{});
  EXPECT_NE(within.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {}).end, Leg::End::None) << "the defaults take the level on";
}

// Too few labels for the heat and unsupported steps the rules ask for: the steps widen and the
// climb is still found, with its rests.
TEST(Planner, FewLabelsWidenTheStepsInsteadOfRefusing) {
  Limits limits;
  limits.labels = 2000;
  Rules rules;
  rules.heatSeconds = 3.0f;
  Planner planner(LedgedWall(), rules, limits);

  const Leg route = planner.Plan({0.0f, 0.5f}, 0.0f, 0.0f, {});

  EXPECT_EQ(Refusal(planner), "");
  EXPECT_LE(planner.labelCount(), 2000u);
  EXPECT_GT(Planner(LedgedWall(), rules).labelCount(), 2000u) << "the rules alone ask for more";
  EXPECT_EQ(route.end, Leg::End::Rest);
  EXPECT_EQ(route.route.back().how, Leg::End::Goal);
}

}  // namespace
