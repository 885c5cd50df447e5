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
// One planner serves a level for as long as it stands: what it measured of the level is kept for
// the next plan.

#include <cstdint>
#include <functional>
#include <queue>
#include <span>
#include <string>
#include <vector>

#include "autoplay/Course.h"
#include "autoplay/Graph.h"
#include "autoplay/Limits.h"
#include "common/Vec.h"

namespace snake::autoplay {

struct Leg {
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

class Planner {
 public:
  Planner(Course course, Rules rules, const Limits& limits = {});

  // From the head at `head`, `heat` (0 calm, 1 shaking) and `unsupported` world units already
  // flown since the chain last had ground, with the checkpoints still armed.
  Leg Plan(Vec2 head, float heat, float unsupported, const std::vector<Box>& gates);

  // Fails once the level is beyond what the planner takes on, saying what puts it beyond, to
  // follow "cannot plan level 3": "with speed -6", "with a search of more than 4194304 steps".
  // Once failed, every plan answers no route.
  const snake::Result<void>& usable() const { return usable_; }
  const Course& course() const { return graph_.course(); }
  const Rules& rules() const { return graph_.rules(); }
  // Labels the search keeps room for: one per point, heat step and unsupported step.
  std::size_t labelCount() const { return labels_.size(); }
  // Heat, as a fraction, that flying `distance` adds.
  float HeatOf(float distance) const;

 private:
  enum class Step : unsigned char { Fly, Rest, Drop };
  using LabelIndex = std::uint32_t;
  struct Label {
    float cost = 0.0f;
    float heat = 0.0f;   // world units flown since the last rest
    float loose = 0.0f;  // world units flown since the chain last had ground
    int node = -1;
    LabelIndex parent = 0;
    int via = -1;             // a rest that turned back at the end of its top there first
    std::uint32_t stamp = 0;  // set in this plan when it is the plan's stamp
    Step step = Step::Fly;
  };
  struct Expanded {
    float heat;
    float loose;
  };
  struct Entry {
    float estimate;  // cost so far and the least still to go
    float cost;
    LabelIndex label;
    bool operator>(const Entry& o) const { return estimate != o.estimate ? estimate > o.estimate : label > o.label; }
  };
  // What one plan may spend, in world units of path at the route's pace.
  struct Budget {
    float pace = 0.0f;
    float heat = 0.0f;   // path from a rest until it must rest again
    float leash = 0.0f;  // path the chain may fly without ground
  };

  // A lower bound on the seconds from node i to the portal.
  float Remaining(int i) const;
  // Remaining for every node.
  void NoteRemaining();
  // Seconds a rest takes after `heatUnits` of path: cooling down, then lying still.
  float RestSeconds(float heatUnits) const;

  // The search from the start with its heat and unsupported path, cheapest estimate first, until
  // it takes the portal; the portal's label, or none. `highest` rises with every point it leaves.
  LabelIndex Search(float startHeat, float unsupported, Vec2& highest);
  // Keeps the label if it is the cheapest yet for its node, heat step and unsupported step.
  void Offer(int node, float cost, float heat, float loose, LabelIndex parent, Step step, int via = -1);
  // Whatever follows from `here` also follows, no dearer, from an earlier visit to its node that
  // was at least as cool and at least as well held; else it becomes such a visit.
  bool AlreadyCovered(const Label& here);
  static bool Covered(const std::vector<Expanded>& seen, float heat, float loose);
  // The flights from label k (`here`), with a rest at the end of each that lands on a top.
  void ExpandFlights(LabelIndex k, const Label& here);
  // Rests after flight e (of `row`) onto a top too short for one: out to an end of it and back.
  void ExpandTurnBacks(LabelIndex k, const Label& here, const Graph::Edge& e, std::span<const Graph::Edge> row);
  // Letting go at the label's node to drop onto the top below.
  void ExpandDrop(LabelIndex k, const Label& here);
  // The route from the start to the goal label, and its first leg.
  Leg TraceBack(LabelIndex goalLabel, Vec2 head) const;
  // Takes the graph's refusal, if it has one.
  bool GraphRefused();

  Limits limits_;
  Graph graph_;
  snake::Result<void> usable_;
  int heatSteps_ = 0;
  int looseSteps_ = 0;
  float heatBucket_ = 0.0f;   // world units of path per heat step
  float looseBucket_ = 0.0f;  // world units per unsupported step
  float lastHeatStep_ = 0.0f;
  float lastLooseStep_ = 0.0f;
  Budget budget_;
  std::vector<float> remaining_;  // per node
  // The search's labels, one per node, heat step and unsupported step, kept between plans.
  std::vector<Label> labels_;
  std::uint32_t stamp_ = 0;
  std::vector<std::vector<Expanded>> expanded_;  // per node, in this plan
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open_;
  std::size_t offers_ = 0;  // in this plan
  std::size_t work_ = 0;    // flights and earlier visits looked at in this plan
};

}  // namespace snake::autoplay
