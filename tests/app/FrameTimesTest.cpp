// Frame-time percentiles by nearest rank: the smallest time that the share of frames asked for
// does not exceed; a window run reports them in --stats, a headless one does not.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "InProcessRun.h"
#include "app/FrameTimes.h"
#include "engine/services/Services.h"

using namespace snake;

namespace {

// With the times 1 to 100 ms, the rank and the time at that rank are the same number, so the
// expected values can be read straight from the percentages.
TEST(FrameTimes, PercentilesAreTheNearestRankOfTheFramesKept) {
  app::FrameTimes times;
  for (int ms = 100; ms >= 1; --ms) times.Add(ms);  // in no order the answer may rely on
  struct Case {
    double percent, expected;
  };
  // The rank is rounded up: 99.5 % of 100 frames is 99.5, which gives rank 100. 0 % would give
  // rank 0, which does not exist, and yields the shortest time, 1.
  for (const Case c : {Case{50, 50}, Case{95, 95}, Case{99, 99}, Case{99.5, 100}, Case{100, 100}, Case{0, 1}}) {
    EXPECT_EQ(times.Percentile(c.percent), c.expected) << c.percent << " %";
  }
  EXPECT_EQ(times.Longest(), 100.0);
  // The times 21 to 100 are longer, which makes 80.
  EXPECT_EQ(times.LongerThan(20.0), 80u) << "20 ms itself is not longer";
  const nlohmann::json summary = times.Summary();
  EXPECT_EQ(summary.value("over_20ms", 0u), 80u);
  EXPECT_EQ(summary.value("frames", 0u), 100u);
}

TEST(FrameTimes, NoFramesOrTimesThatAreNoTimesGiveZeros) {
  app::FrameTimes times;
  EXPECT_EQ(times.Percentile(99), 0.0);
  EXPECT_EQ(times.Longest(), 0.0);
  // None of these three is kept, so the count stays 0 and they cannot disturb the sorting or the
  // longest time.
  times.Add(std::numeric_limits<double>::quiet_NaN());
  times.Add(-3.0);
  times.Add(std::numeric_limits<double>::infinity());
  EXPECT_EQ(times.count(), 0u);
  times.Add(16.7);
  // With a single frame kept, each percentile asked for is that frame.
  EXPECT_EQ(times.Percentile(50), 16.7);
  EXPECT_EQ(times.Percentile(99), 16.7);
}

TEST(FrameTimes, AWindowRunSaysHowEvenlyItsFramesCameAndAHeadlessOneSaysNothing) {
  testing_support::TempDir dir;
  app::WindowModeHooks hooks;
  hooks.beforeEvents = [](std::uint64_t) { engine::services.targetFrameRate = -1; };
  const app_test::RunResult window =
      app_test::RunWindowedProgram({"--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--screen",
                                    "270x480", "--frames", "40", "--stats"},
                                   hooks);
  ASSERT_EQ(window.status, 0) << window.errors;
  const nlohmann::json times = window.stats["frame_times"];
  ASSERT_TRUE(times.is_object()) << window.stats.dump();
  // Forty frames have 39 gaps between them.
  EXPECT_EQ(times.value("frames", 0u), 39u) << "the time from each frame to the next";
  // The fallback of -1 makes a missing value fail the checks below, since p50 must be above 0 and
  // each later value at least as large as the one before.
  const double p50 = times.value("p50_ms", -1.0), p95 = times.value("p95_ms", -1.0);
  const double p99 = times.value("p99_ms", -1.0), longest = times.value("longest_ms", -1.0);
  EXPECT_GT(p50, 0.0);
  EXPECT_LE(p50, p95);
  EXPECT_LE(p95, p99);
  EXPECT_LE(p99, longest);
  // The fallback of 100 exceeds the 39 times kept, so a missing count fails here too.
  EXPECT_LE(times.value("over_20ms", 100u), 39u);

  // The same folder, content and frame count without a window, so the missing entry comes from the
  // headless mode.
  const app_test::RunResult headless = app_test::RunProgram(
      {"--headless", "--content", SNAKE_CONTENT_DIR, "--data-dir", dir.path().string(), "--frames", "40", "--stats"});
  ASSERT_EQ(headless.status, 0) << headless.errors;
  EXPECT_FALSE(headless.stats.contains("frame_times")) << "a fixed frame time has nothing to say";
}

}  // namespace
