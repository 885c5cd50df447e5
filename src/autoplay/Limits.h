#pragma once
// The most the planner takes on for one level. The defaults lie far above the real levels (the
// largest has 15 boxes, 300 points, 7,000 flights kept and 383,000 flight-against-box tests; a
// plan at most 19 heat and 12 unsupported steps, 68,000 labels, 6,600 offers and 51,000 steps of
// work): beyond them the search widens its steps or, as a last resort, the planner says it cannot
// plan the level, rather than run out of memory or time.

#include <cstddef>

namespace snake::autoplay {

struct Limits {
  std::size_t boxes = 256;        // solid boxes and checkpoints
  std::size_t points = 2048;      // points of the route graph
  std::size_t kept = 1u << 19;    // flights and their checkpoint crossings kept at once
  std::size_t tests = 1u << 24;   // flights measured against a box or checkpoint, on one level
  int steps = 64;                 // heat steps, and unsupported steps, of a point (at least 2)
  std::size_t labels = 1u << 20;  // labels of the search in all
  std::size_t offers = 1u << 20;  // labels offered in one plan
  std::size_t work = 1u << 22;    // flights and earlier visits looked at in one plan
};

}  // namespace snake::autoplay
