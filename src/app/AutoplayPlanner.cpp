#include "app/AutoplayPlanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

namespace app {
namespace {
constexpr float kNodeClearance = 0.07f;  // nodes sit this much beyond touching a box
constexpr float kPassClearance = 0.02f;  // a flight keeps this much beyond touching
constexpr float kSample = 0.1f;          // spacing of the ground checks along a flight
constexpr float kProbeMargin = 0.92f;    // share of the probe length a route relies on
constexpr float kHeatMargin = 0.85f;     // share of the calm-to-shaking time a route may use
// Carried by its body, the head loses a little of its speed to gravity and to what it slides
// along: time on a route is its length at this share of the steering speed.
constexpr float kPace = 0.88f;
constexpr float kMaxFlight = 10.0f;  // longest single straight flight considered
// Path along a top before letting go there: enough of the body then lies on the top to hold the
// rest of it, which may hang over the edge. On a short top the head turns back at its end.
constexpr float kRestRun = 3.5f;
constexpr float kRestStep = 0.5f;             // spacing of the points along a top
constexpr float kRungStep = 1.5f;             // spacing of the points up a side
constexpr float kDropMargin = 0.7f;           // a drop lands at least this far inside the top's ends
constexpr float kMinDrop = 0.6f;              // a drop falls at least this far
constexpr float kSettleSeconds = 0.8f;        // after letting go, until the body lies still
constexpr float kDropPenalty = 1.5f;          // seconds: a landing is less sure than a flight
constexpr float kUnsupportedPenalty = 0.04f;  // seconds per unit flown without ground
constexpr float kHeatBucket = 1.0f;           // world units of path per heat step of the search
constexpr float kLooseBucket = 0.5f;          // world units per unsupported step of the search
constexpr float kGravity = 9.81f;
constexpr float kStartSlide = 0.6f;  // world units of a first flight that may graze what the head lies on
}  // namespace

AutoplayPlanner::AutoplayPlanner(AutoplayCourse course, AutoplayRules rules)
    : course_(std::move(course)), rules_(rules) {
  const float d = rules_.headRadius + kNodeClearance;
  for (int i = 0; i < static_cast<int>(course_.boxes.size()); ++i) {
    const AutoplayBox& b = course_.boxes[static_cast<std::size_t>(i)];
    AddNode({b.xMin - d, b.yMin - d}, -1);
    AddNode({b.xMax + d, b.yMin - d}, -1);
    AddNode({b.xMin - d, b.yMax + d}, i);
    AddNode({b.xMax + d, b.yMax + d}, i);
    // Points up the sides, so a route can reach a wall low down and climb along it.
    const int rungs = std::max(1, static_cast<int>(std::ceil((b.yMax - b.yMin - 0.3f) / kRungStep)));
    for (int k = 0; k <= rungs; ++k) {
      const float y = b.yMin + 0.15f + (b.yMax - b.yMin - 0.3f) * static_cast<float>(k) / static_cast<float>(rungs);
      AddNode({b.xMin - d, y}, -1);
      AddNode({b.xMax + d, y}, -1);
    }
    const int steps = std::max(1, static_cast<int>(std::floor((b.Width() - 0.3f) / kRestStep)));
    topEnds_.push_back({-1, -1});
    for (int k = 0; k <= steps; ++k) {
      float x = b.xMin + 0.15f + (b.Width() - 0.3f) * static_cast<float>(k) / static_cast<float>(steps);
      // An end of the top against a wall moves in until the head fits there, so a rest can use
      // all of the top.
      const float inward = k == 0 ? 0.1f : (k == steps ? -0.1f : 0.0f);
      for (int tries = 0;
           inward != 0.0f && tries < 10 && course_.Clearance({x, b.yMax + d}) < rules_.headRadius + kPassClearance;
           ++tries) {
        x += inward;
      }
      if (!AddNode({x, b.yMax + d}, i)) continue;
      auto& ends = topEnds_.back();
      if (ends.first < 0) ends.first = static_cast<int>(nodes_.size()) - 1;
      ends.second = static_cast<int>(nodes_.size()) - 1;
    }
  }
  if (course_.hasGoal) AddNode(course_.goal, -1, true);
  fixedNodes_ = static_cast<int>(nodes_.size());
  nodes_.push_back({});  // the start, set by each plan
  edges_.assign(nodes_.size() * nodes_.size(), Edge{});
}

bool AutoplayPlanner::AddNode(Vec2 p, int top, bool goal) {
  if (!goal && course_.Clearance(p) < rules_.headRadius + kPassClearance) return false;
  nodes_.push_back({p, top, goal});
  return true;
}

float AutoplayPlanner::HeatOf(float distance) const {
  return distance / (rules_.speed * kPace * rules_.heatSeconds);
}

AutoplayPlanner::Edge AutoplayPlanner::Measure(Vec2 a, Vec2 b, bool fromStart) const {
  Edge e;
  e.known = true;
  e.length = Distance(a, b);
  if (e.length > kMaxFlight) return e;
  // The portal is entered, not touched: the last stretch into it may pass over its platform.
  Vec2 to = b;
  if (course_.hasGoal && b == course_.goal && e.length > 0.0f) {
    to = b + (a - b) * std::min(1.0f, course_.goalRadius / e.length);
  }
  // The head may lie against a platform at the start: the first stretch may slide along it.
  Vec2 from = a;
  if (fromStart && e.length > 0.0f) {
    from = a + (b - a) * std::min(1.0f, kStartSlide / e.length);
    if (!course_.SegmentClear(a, from, rules_.headRadius - 0.08f)) return e;
  }
  if (!course_.SegmentClear(from, to, rules_.headRadius + kPassClearance)) return e;
  const float probe = rules_.probeLength * kProbeMargin;
  // A checkpoint cuts the chain back to the head: where the head enters it, it needs ground of its
  // own, or it falls.
  const float crossing = course_.GateCrossing(a, b, rules_.headRadius);
  if (crossing > 0.0f && !course_.SupportAt(a + (b - a) * crossing, probe)) return e;
  e.clear = true;

  const int samples = std::max(1, static_cast<int>(std::ceil(e.length / kSample)));
  const float step = e.length / static_cast<float>(samples);
  float run = 0.0f;
  for (int i = 0; i <= samples; ++i) {
    const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(samples));
    if (course_.SupportAt(p, probe)) {
      if (!e.supported)
        e.lead = run;
      else
        e.gap = std::max(e.gap, run);
      e.supported = true;
      run = 0.0f;
    } else if (i > 0) {
      run += step;
    }
  }
  e.trail = run;
  if (!e.supported) e.lead = e.length;
  return e;
}

const AutoplayPlanner::Edge& AutoplayPlanner::EdgeBetween(int from, int to) {
  Edge& e = edges_[static_cast<std::size_t>(from) * nodes_.size() + static_cast<std::size_t>(to)];
  if (!e.known)
    e = Measure(nodes_[static_cast<std::size_t>(from)].p, nodes_[static_cast<std::size_t>(to)].p, from == fixedNodes_);
  return e;
}

float AutoplayPlanner::RunOnTop(int from, int to, int via) const {
  const Node& a = nodes_[static_cast<std::size_t>(from)];
  const Node& b = nodes_[static_cast<std::size_t>(to)];
  if (b.top < 0 || b.goal || a.top != b.top) return 0.0f;
  const AutoplayBox& top = course_.boxes[static_cast<std::size_t>(b.top)];
  if (b.p.x < top.xMin || b.p.x > top.xMax) return 0.0f;  // a corner beside the top, not on it
  if (std::fabs(a.p.y - b.p.y) > 0.01f) return 0.0f;
  const float entry = std::clamp(a.p.x, top.xMin, top.xMax);
  if (via < 0) return std::fabs(b.p.x - entry);
  const float turn = nodes_[static_cast<std::size_t>(via)].p.x;
  return std::fabs(turn - entry) + std::fabs(turn - b.p.x);
}

int AutoplayPlanner::DropLanding(int from, float& height) const {
  const Vec2 p = nodes_[static_cast<std::size_t>(from)].p;
  const AutoplayBox* below = course_.BoxBelow(p);
  if (!below || p.x < below->xMin + kDropMargin || p.x > below->xMax - kDropMargin) return -1;
  const float landY = below->yMax + rules_.headRadius + kNodeClearance;
  height = p.y - landY;
  if (height < kMinDrop) return -1;
  if (!course_.SegmentClear(p, {p.x, landY}, rules_.headRadius * 0.8f)) return -1;
  const int topIndex = static_cast<int>(below - course_.boxes.data());
  int best = -1;
  float bestDx = std::numeric_limits<float>::max();
  for (int i = 0; i < fixedNodes_; ++i) {
    const Node& n = nodes_[static_cast<std::size_t>(i)];
    if (n.top != topIndex || n.p.x < below->xMin || n.p.x > below->xMax) continue;
    const float dx = std::fabs(n.p.x - p.x);
    if (dx < bestDx) {
      bestDx = dx;
      best = i;
    }
  }
  return best;
}

AutoplayLeg AutoplayPlanner::Plan(Vec2 head, float heat, float unsupported, const std::vector<AutoplayBox>& gates) {
  AutoplayLeg leg;
  if (!course_.hasGoal) return leg;
  auto sameBox = [](const AutoplayBox& x, const AutoplayBox& y) {
    return x.xMin == y.xMin && x.yMin == y.yMin && x.xMax == y.xMax && x.yMax == y.yMax;
  };
  if (!std::equal(gates.begin(), gates.end(), course_.gates.begin(), course_.gates.end(), sameBox)) {
    course_.gates = gates;
    std::fill(edges_.begin(), edges_.end(), Edge{});
  }
  const int start = fixedNodes_;
  const std::size_t n = nodes_.size();
  nodes_[static_cast<std::size_t>(start)] = {head, -1, false};
  if (const AutoplayBox* below = course_.BoxBelow(head)) {
    if (head.y - below->yMax < rules_.headRadius + 0.3f) {
      nodes_[static_cast<std::size_t>(start)].top = static_cast<int>(below - course_.boxes.data());
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    edges_[static_cast<std::size_t>(start) * n + i] = Edge{};
    edges_[i * n + static_cast<std::size_t>(start)] = Edge{};
  }

  const float pace = rules_.speed * kPace;
  const float heatBudget = pace * rules_.heatSeconds * kHeatMargin;
  const float leash = rules_.Leash();
  const int heatSteps = static_cast<int>(std::ceil(heatBudget / kHeatBucket)) + 1;
  const int looseSteps = static_cast<int>(std::ceil(leash / kLooseBucket)) + 1;
  auto key = [&](int node, float h, float u) {
    const int hb = std::clamp(static_cast<int>(h / kHeatBucket), 0, heatSteps - 1);
    const int ub = std::clamp(static_cast<int>(u / kLooseBucket), 0, looseSteps - 1);
    return (static_cast<std::size_t>(node) * static_cast<std::size_t>(heatSteps) + static_cast<std::size_t>(hb)) *
               static_cast<std::size_t>(looseSteps) +
           static_cast<std::size_t>(ub);
  };
  struct Label {
    float cost = std::numeric_limits<float>::max();
    float heat = 0.0f;   // world units flown since the last rest
    float loose = 0.0f;  // world units flown since the chain last had ground
    int node = -1;
    std::size_t parent = std::numeric_limits<std::size_t>::max();
    Step step = Step::Fly;
    int via = -1;  // a rest that turned back at the end of its top there first
  };
  std::vector<Label> labels(n * static_cast<std::size_t>(heatSteps) * static_cast<std::size_t>(looseSteps));
  using Entry = std::pair<float, std::size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;

  const float startHeat = heat * pace * rules_.heatSeconds;
  if (startHeat > heatBudget) return leg;
  const std::size_t first = key(start, startHeat, unsupported);
  leg.highest = head;
  labels[first] = {0.0f, startHeat, unsupported, start, std::numeric_limits<std::size_t>::max(), Step::Fly, -1};
  open.push({0.0f, first});

  auto restSeconds = [&](float heatUnits) { return heatUnits / pace / rules_.coolingRate + kSettleSeconds; };
  auto offer = [&](int node, float cost, float h, float u, std::size_t parent, Step step, int via = -1) {
    const std::size_t k = key(node, h, u);
    if (cost >= labels[k].cost) return;
    labels[k] = {cost, h, u, node, parent, step, via};
    open.push({cost, k});
  };

  std::size_t goalLabel = std::numeric_limits<std::size_t>::max();
  while (!open.empty()) {
    const auto [cost, k] = open.top();
    open.pop();
    const Label here = labels[k];
    if (cost > here.cost) continue;
    if (nodes_[static_cast<std::size_t>(here.node)].goal) {
      goalLabel = k;
      break;
    }
    if (nodes_[static_cast<std::size_t>(here.node)].p.y > leg.highest.y)
      leg.highest = nodes_[static_cast<std::size_t>(here.node)].p;
    for (int to = 0; to < fixedNodes_; ++to) {
      if (to == here.node) continue;
      const Edge& e = EdgeBetween(here.node, to);
      if (!e.clear) continue;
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
      if (u > 0.0f || nodes_[static_cast<std::size_t>(to)].top < 0) continue;
      if (RunOnTop(here.node, to, -1) >= kRestRun) {
        offer(to, cost + flight + restSeconds(h), 0.0f, 0.0f, k, Step::Rest);
        continue;
      }
      // Too short a run on this top: out to one end of it and back.
      const auto ends = topEnds_[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(to)].top)];
      for (const int turn : {ends.first, ends.second}) {
        if (turn < 0 || turn == to || RunOnTop(here.node, to, turn) < kRestRun) continue;
        const Edge& out = EdgeBetween(here.node, turn);
        const Edge& back = EdgeBetween(turn, to);
        if (!out.clear || !back.clear) continue;
        const float run = out.length + back.length;
        if (here.heat + run > heatBudget) continue;
        offer(to, cost + run / pace + restSeconds(here.heat + run), 0.0f, 0.0f, k, Step::Rest, turn);
      }
    }
    if (!nodes_[static_cast<std::size_t>(here.node)].goal) {
      float height = 0.0f;
      const int landing = DropLanding(here.node, height);
      if (landing >= 0) {
        const float fall = std::sqrt(2.0f * height / kGravity);
        offer(landing, cost + fall + restSeconds(here.heat) + kDropPenalty, 0.0f, 0.0f, k, Step::Drop);
      }
    }
  }
  if (goalLabel == std::numeric_limits<std::size_t>::max()) return leg;

  // Back from the goal to the start, then forwards up to the first rest or drop.
  std::vector<std::size_t> chain;
  for (std::size_t k = goalLabel; k != std::numeric_limits<std::size_t>::max(); k = labels[k].parent)
    chain.push_back(k);
  std::reverse(chain.begin(), chain.end());
  leg.seconds = labels[goalLabel].cost;
  leg.route.push_back({head, AutoplayLeg::End::None});
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Label& l = labels[chain[i]];
    const Vec2 at = nodes_[static_cast<std::size_t>(l.node)].p;
    // A drop lets go where the route was before it; the landing is where the next stretch starts.
    if (l.step == Step::Drop) leg.route.back().how = AutoplayLeg::End::Drop;
    if (l.via >= 0) leg.route.push_back({nodes_[static_cast<std::size_t>(l.via)].p, AutoplayLeg::End::None});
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
