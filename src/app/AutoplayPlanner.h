#pragma once
// Route finding for the built-in player. The head flies in straight lines at a constant speed;
// it is carried (and follows the drag exactly) while some sphere of its chain has ground within
// probe reach, so a route may leave the ground only for as long as the chain still holds a sphere
// that had ground. Steering heats the snake, so a route rests (lets go on a platform top, with the
// body lying on it) before the heat runs out, or lets go above a platform to drop onto it.
//
// The search runs over the corners of the boxes grown by the head's radius, points along every
// platform top and the portal, with the heat and the unsupported path so far as part of the state.
// It answers the first leg of the fastest route: the points to fly through and how the leg ends.

#include <vector>

#include "app/AutoplayCourse.h"
#include "common/Vec.h"

namespace app {

struct AutoplayLeg {
  enum class End { None, Rest, Drop, Goal };
  struct Stop {
    Vec2 at;
    End how = End::None;  // None: fly on through it
  };
  End end = End::None;       // None: no route
  std::vector<Vec2> points;  // fly through these in order; the leg ends at the last one
  std::vector<Stop> route;   // the whole route to the portal, this leg first
  float seconds = 0.0f;      // what the whole route is expected to take
  Vec2 highest{};            // without a route: the highest point the search could reach
};

class AutoplayPlanner {
 public:
  AutoplayPlanner(AutoplayCourse course, AutoplayRules rules);

  // From the head at `head`, `heat` (0 calm, 1 shaking) and `unsupported` world units already
  // flown since the chain last had ground, with the checkpoints still armed.
  AutoplayLeg Plan(Vec2 head, float heat, float unsupported, const std::vector<AutoplayBox>& gates);

  const AutoplayCourse& course() const { return course_; }
  const AutoplayRules& rules() const { return rules_; }
  // Heat, as a fraction, that flying `distance` adds.
  float HeatOf(float distance) const;

 private:
  struct Node {
    Vec2 p;
    int top = -1;  // the box whose top it stands above, or -1
    bool goal = false;
  };
  struct Edge {
    bool known = false;
    bool clear = false;
    float length = 0.0f;
    bool supported = false;  // any sample with ground
    float lead = 0.0f;       // unsupported path from the start to the first supported sample
    float gap = 0.0f;        // longest unsupported stretch between supported samples
    float trail = 0.0f;      // unsupported path from the last supported sample to the end
  };
  enum class Step : unsigned char { Fly, Rest, Drop };

  bool AddNode(Vec2 p, int top, bool goal = false);
  const Edge& EdgeBetween(int from, int to);
  Edge Measure(Vec2 a, Vec2 b, bool fromStart) const;
  int DropLanding(int from, float& height) const;
  // Path run along the top that `to` stands on, flying there from `from` (by way of `via`, an end
  // of that top, unless -1); 0 unless both stand above the same top.
  float RunOnTop(int from, int to, int via) const;

  AutoplayCourse course_;
  AutoplayRules rules_;
  std::vector<Node> nodes_;                   // the last one is the start of the current plan
  std::vector<Edge> edges_;                   // nodes_ x nodes_, filled on demand
  std::vector<std::pair<int, int>> topEnds_;  // per box: its first and last point along the top
  int fixedNodes_ = 0;
};

}  // namespace app
