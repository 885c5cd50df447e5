// What the built-in player reads of a level: the ground the probes find along a flight, worked out
// box by box over the whole flight, is the ground they find at each of its points.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "autoplay/Course.h"

using namespace snake;

namespace {
using autoplay::Box;
using autoplay::Course;

// Platforms of all sizes strewn over a tall stretch, some overlapping, with a floor.
Course Strewn(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> x(-8.0f, 8.0f), y(0.0f, 40.0f), size(0.1f, 4.0f);
  Course course;
  course.boxes.push_back({-8, -1, 8, 0});
  for (int i = 0; i < 30; ++i) {
    const float x0 = x(random);
    const float y0 = y(random);
    course.boxes.push_back({x0, y0, x0 + size(random), y0 + size(random) * 0.5f});
  }
  return course;
}

TEST(Course, GroundAlongAFlightIsTheGroundAtEachOfItsPoints) {
  int supported = 0;
  int unsupported = 0;
  for (unsigned seed : {1u, 2u, 3u}) {
    const Course course = Strewn(seed);
    std::mt19937 random(seed + 100);
    std::uniform_real_distribution<float> x(-9.0f, 9.0f), y(-1.0f, 42.0f), reach(-10.0f, 10.0f);
    std::vector<char> along;
    auto inAnyBox = [&](Vec2 p) {
      return std::any_of(course.boxes.begin(), course.boxes.end(), [&](const Box& box) { return box.Contains(p); });
    };
    for (int flight = 0; flight < 600; ++flight) {
      // Flights run between points in the open, as the route's points keep clear of every box.
      Vec2 a{};
      Vec2 b{};
      do {
        a = {x(random), y(random)};
        b = a + Vec2{reach(random), reach(random)};
      } while (inAnyBox(a) || inAnyBox(b));
      const float probe = flight % 3 == 0 ? 1.2f : 1.3f * 0.92f;
      const int samples = 1 + flight % 100;
      course.SupportAlong(a, b, probe, samples, along);
      ASSERT_EQ(along.size(), static_cast<std::size_t>(samples) + 1);
      for (int i = 0; i <= samples; ++i) {
        const Vec2 at = a + (b - a) * (static_cast<float>(i) / static_cast<float>(samples));
        const bool there = course.SupportAt(at, probe);
        EXPECT_EQ(along[static_cast<std::size_t>(i)] != 0, there)
            << "seed " << seed << " flight " << flight << " sample " << i << " at (" << at.x << ", " << at.y << ")";
        (there ? supported : unsupported) += 1;
      }
    }
  }
  EXPECT_GT(supported, 10000) << "the flights meet ground";
  EXPECT_GT(unsupported, 10000) << "and open air";
}

}  // namespace
