/*
 * Collects frame times as they come and works out the figures only when asked, each time from the
 * full list.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace snake::app {

void FrameTimes::Add(double milliseconds) {
  // A NaN would break the ordering that the percentile and the maximum rely on.
  if (std::isfinite(milliseconds) && milliseconds >= 0.0) times_.push_back(milliseconds);
}

double FrameTimes::Percentile(double percent) const {
  if (times_.empty()) return 0.0;
  std::vector<double> sorted = times_;
  // With 10 times, 95 percent gives ceil(9.5) = 10, so index 9, the longest. Zero percent gives
  // rank 0, which is taken as index 0.
  const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
  // Puts only the element at `index` in its sorted place; it reorders the list, hence the copy.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
  return sorted[index];
}

double FrameTimes::Longest() const {
  return times_.empty() ? 0.0 : *std::max_element(times_.begin(), times_.end());
}

std::size_t FrameTimes::LongerThan(double milliseconds) const {
  return static_cast<std::size_t>(
      std::count_if(times_.begin(), times_.end(), [&](double t) { return t > milliseconds; }));
}

nlohmann::json FrameTimes::Summary() const {
  auto rounded = [](double ms) { return std::round(ms * 1000.0) / 1000.0; };
  return {{"frames", times_.size()},           {"p50_ms", rounded(Percentile(50))},
          {"p95_ms", rounded(Percentile(95))}, {"p99_ms", rounded(Percentile(99))},
          {"longest_ms", rounded(Longest())},  {"over_20ms", LongerThan(kLongFrameMilliseconds)}};
}

}  // namespace snake::app
