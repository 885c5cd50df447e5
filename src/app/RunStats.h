#pragma once
// The --stats summary: one JSON object printed when the run ends.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace snake::app {

class FrameTimes;

struct RunFigures {
  unsigned long long frames = 0;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  std::string glVersion;                   // empty: the run drew nothing
  const FrameTimes* frameTimes = nullptr;  // a window run's: frame_times
};

// frames, game_seconds, wall_seconds, gl (when the run drew), levels_completed, stored_level, analytics, watch, and
// what went wrong (authoring faults, store and analytics problems).
nlohmann::json MakeRunStats(const RunFigures& figures, const std::vector<std::string>& watch);

}  // namespace snake::app
