#include "app/AutoplayPlanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

namespace app {
namespace {
constexpr float kHeatMargin = 0.85f;  // share of the calm-to-shaking time a route may use
// Carried by its body, the head loses a little of its speed to gravity and to what it slides
// along: time on a route is its length at this share of the steering speed.
constexpr float kPace = 0.88f;
// Path along a top before letting go there: enough of the body then lies on the top to hold the
// rest of it, which may hang over the edge. On a short top the head turns back at its end.
constexpr float kRestRun = 3.5f;
constexpr float kSettleSeconds = 0.8f;        // after letting go, until the body lies still
constexpr float kDropPenalty = 1.5f;          // seconds: a landing is less sure than a flight
constexpr float kUnsupportedPenalty = 0.04f;  // seconds per unit flown without ground
constexpr float kHeatBucket = 1.0f;           // world units of path per heat step of the search
constexpr float kLooseBucket = 0.5f;          // world units per unsupported step of the search
constexpr float kGravity = 9.81f;
constexpr std::size_t kNoLabel = std::numeric_limits<std::size_t>::max();
}  // namespace

AutoplayPlanner::AutoplayPlanner(AutoplayCourse course, AutoplayRules rules)
    : graph_(std::move(course), rules) {
  const float pace = rules.speed * kPace;
  heatSteps_ = static_cast<int>(std::ceil(pace * rules.heatSeconds * kHeatMargin / kHeatBucket)) + 1;
  looseSteps_ = static_cast<int>(std::ceil(rules.Leash() / kLooseBucket)) + 1;
  const std::size_t count = static_cast<std::size_t>(graph_.NodeCount()) * static_cast<std::size_t>(heatSteps_) *
                            static_cast<std::size_t>(looseSteps_);
  labels_.resize(count);
  stamps_.assign(count, 0);
  expanded_.resize(static_cast<std::size_t>(graph_.NodeCount()));
}

float AutoplayPlanner::HeatOf(float distance) const {
  return distance / (rules().speed * kPace * rules().heatSeconds);
}

float AutoplayPlanner::RunOnTop(int from, int to, int via) const {
  const AutoplayGraph::Node& a = graph_.node(from);
  const AutoplayGraph::Node& b = graph_.node(to);
  if (b.top < 0 || b.goal || a.top != b.top) return 0.0f;
  const AutoplayBox& top = course().boxes[static_cast<std::size_t>(b.top)];
  if (b.p.x < top.xMin || b.p.x > top.xMax) return 0.0f;  // a corner beside the top, not on it
  if (std::fabs(a.p.y - b.p.y) > 0.01f) return 0.0f;
  const float entry = std::clamp(a.p.x, top.xMin, top.xMax);
  if (via < 0) return std::fabs(b.p.x - entry);
  const float turn = graph_.node(via).p.x;
  return std::fabs(turn - entry) + std::fabs(turn - b.p.x);
}

float AutoplayPlanner::Remaining(int i) const {
  // Every flight takes at least its length at the route's pace, and a drop only goes down: the
  // way to the portal, less any of it that is downwards, is never quicker than this.
  const Vec2 p = graph_.node(i).p;
  const Vec2 goal = course().goal;
  const float dx = goal.x - p.x;
  const float up = std::max(0.0f, goal.y - p.y);
  return std::sqrt(dx * dx + up * up) / (rules().speed * kPace);
}

AutoplayLeg AutoplayPlanner::Plan(Vec2 head, float heat, float unsupported, const std::vector<AutoplayBox>& gates) {
  AutoplayLeg leg;
  if (!course().hasGoal) return leg;
  const AutoplayRules& rules = graph_.rules();
  graph_.SetGates(gates);
  int headTop = -1;
  if (const AutoplayBox* below = course().BoxBelow(head)) {
    if (head.y - below->yMax < rules.headRadius + 0.3f) headTop = static_cast<int>(below - course().boxes.data());
  }

  const float pace = rules.speed * kPace;
  const float heatBudget = pace * rules.heatSeconds * kHeatMargin;
  const float leash = rules.Leash();
  const float startHeat = heat * pace * rules.heatSeconds;
  if (startHeat > heatBudget) return leg;
  graph_.SetStart(head, headTop);
  const int start = graph_.Start();

  auto key = [&](int node, float h, float u) {
    const int hb = std::clamp(static_cast<int>(h / kHeatBucket), 0, heatSteps_ - 1);
    const int ub = std::clamp(static_cast<int>(u / kLooseBucket), 0, looseSteps_ - 1);
    return (static_cast<std::size_t>(node) * static_cast<std::size_t>(heatSteps_) + static_cast<std::size_t>(hb)) *
               static_cast<std::size_t>(looseSteps_) +
           static_cast<std::size_t>(ub);
  };
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  for (auto& e : expanded_) e.clear();
  struct Entry {
    float estimate;  // cost so far and the least still to go
    float cost;
    std::size_t label;
    bool operator>(const Entry& o) const {
      return estimate != o.estimate ? estimate > o.estimate : label > o.label;
    }
  };
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const float startRemaining = Remaining(start);

  auto offer = [&](int node, float cost, float h, float u, std::size_t parent, Step step, int via = -1) {
    const std::size_t k = key(node, h, u);
    if (stamps_[k] == stamp_ && cost >= labels_[k].cost) return;
    stamps_[k] = stamp_;
    labels_[k] = {cost, h, u, node, parent, step, via};
    open.push({cost + (node == start ? startRemaining : Remaining(node)), cost, k});
  };
  leg.highest = head;
  offer(start, 0.0f, startHeat, unsupported, kNoLabel, Step::Fly);
  auto restSeconds = [&](float heatUnits) { return heatUnits / pace / rules.coolingRate + kSettleSeconds; };

  std::size_t goalLabel = kNoLabel;
  while (!open.empty()) {
    const Entry top = open.top();
    open.pop();
    const std::size_t k = top.label;
    const Label here = labels_[k];
    if (top.cost > here.cost) continue;
    const AutoplayGraph::Node& at = graph_.node(here.node);
    if (at.goal) {
      goalLabel = k;
      break;
    }
    // Whatever follows from here also follows, no dearer, from an earlier visit that was at least
    // as cool and at least as well held.
    auto& seen = expanded_[static_cast<std::size_t>(here.node)];
    if (std::any_of(seen.begin(), seen.end(),
                    [&](const Expanded& x) { return x.heat <= here.heat && x.loose <= here.loose; }))
      continue;
    seen.push_back({here.heat, here.loose});
    if (at.p.y > leg.highest.y) leg.highest = at.p;
    const float cost = here.cost;
    for (const AutoplayGraph::Edge& e : graph_.EdgesFrom(here.node)) {
      const int to = e.to;
      if (!graph_.Open(here.node, e)) continue;
      const float h = here.heat + e.length;
      if (h > heatBudget) continue;
      float u = 0.0f;
      if (!e.supported) {
        u = here.loose + e.length;
      } else {
        if (here.loose + e.lead > leash || e.gap > leash) continue;
        u = e.trail;
      }
      if (u > leash) continue;
      const float flight = e.length / pace + (e.supported ? e.lead + e.trail : e.length) * kUnsupportedPenalty;
      offer(to, cost + flight, h, u, k, Step::Fly);
      if (u > 0.0f || graph_.node(to).top < 0) continue;
      if (RunOnTop(here.node, to, -1) >= kRestRun) {
        offer(to, cost + flight + restSeconds(h), 0.0f, 0.0f, k, Step::Rest);
        continue;
      }
      // Too short a run on this top: out to one end of it and back.
      const auto ends = graph_.TopEnds(graph_.node(to).top);
      for (const int turn : {ends.first, ends.second}) {
        if (turn < 0 || turn == to || RunOnTop(here.node, to, turn) < kRestRun) continue;
        const AutoplayGraph::Edge* out = graph_.EdgeBetween(here.node, turn);
        if (!out || !graph_.Open(here.node, *out)) continue;
        const AutoplayGraph::Edge* back = graph_.EdgeBetween(turn, to);
        if (!back || !graph_.Open(turn, *back)) continue;
        const float run = out->length + back->length;
        if (here.heat + run > heatBudget) continue;
        offer(to, cost + run / pace + restSeconds(here.heat + run), 0.0f, 0.0f, k, Step::Rest, turn);
      }
    }
    float height = 0.0f;
    const int landing = graph_.DropLanding(here.node, height);
    if (landing >= 0) {
      const float fall = std::sqrt(2.0f * height / kGravity);
      offer(landing, cost + fall + restSeconds(here.heat) + kDropPenalty, 0.0f, 0.0f, k, Step::Drop);
    }
  }
  if (goalLabel == kNoLabel) return leg;

  // Back from the goal to the start, then forwards up to the first rest or drop.
  std::vector<std::size_t> chain;
  for (std::size_t k = goalLabel; k != kNoLabel; k = labels_[k].parent) chain.push_back(k);
  std::reverse(chain.begin(), chain.end());
  leg.seconds = labels_[goalLabel].cost;
  leg.route.push_back({head, AutoplayLeg::End::None});
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Label& l = labels_[chain[i]];
    const Vec2 at = graph_.node(l.node).p;
    // A drop lets go where the route was before it; the landing is where the next stretch starts.
    if (l.step == Step::Drop) leg.route.back().how = AutoplayLeg::End::Drop;
    if (l.via >= 0) leg.route.push_back({graph_.node(l.via).p, AutoplayLeg::End::None});
    leg.route.push_back({at, l.step == Step::Rest ? AutoplayLeg::End::Rest : AutoplayLeg::End::None});
  }
  leg.route.back().how = AutoplayLeg::End::Goal;
  leg.end = AutoplayLeg::End::Goal;
  for (std::size_t i = 0; i < leg.route.size(); ++i) {
    const AutoplayLeg::Stop& stop = leg.route[i];
    if (i > 0 || stop.how != AutoplayLeg::End::None) leg.points.push_back(stop.at);
    if (stop.how != AutoplayLeg::End::None) {
      leg.end = stop.how;
      break;
    }
  }
  return leg;
}

}  // namespace app
