#pragma once
// How evenly a window run's frames came: the wall time from one frame to the next, kept for every
// frame played (not across a pause, whose first frame back starts afresh), summed up for --stats as
// percentiles, the longest frame and how many took longer than 20 ms.

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

namespace snake::app {

class FrameTimes {
 public:
  static constexpr double kLongFrameMilliseconds = 20.0;

  // A frame began `milliseconds` after the one before it.
  void Add(double milliseconds);
  std::size_t count() const { return times_.size(); }
  // The smallest time that `percent` of the frames do not exceed (nearest rank); 0 with none.
  double Percentile(double percent) const;
  double Longest() const;
  std::size_t LongerThan(double milliseconds) const;
  // {"frames", "p50_ms", "p95_ms", "p99_ms", "longest_ms", "over_20ms"}.
  nlohmann::json Summary() const;

 private:
  std::vector<double> times_;
};

}  // namespace snake::app
