#include "autoplay/Planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snake::autoplay {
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
constexpr std::uint32_t kNoLabel = std::numeric_limits<std::uint32_t>::max();

// Steps of `bucket` that cover [0, budget], at most `most` (at least 2): the bucket widens to fit.
int StepsOver(float budget, float& bucket, int most) {
  if (std::ceil(budget / bucket) + 1.0f > static_cast<float>(most)) bucket = budget / static_cast<float>(most - 1);
  return std::min(most, static_cast<int>(std::ceil(budget / bucket)) + 1);
}
}  // namespace

Planner::Planner(Course course, Rules rules, const Limits& limits)
    : limits_(limits), graph_(std::move(course), rules, limits), usable_(graph_.usable()) {
  if (!usable_) return;
  budget_.pace = rules.speed * kPace;
  budget_.heat = std::min(budget_.pace * rules.heatSeconds * kHeatMargin, kMaxPath);
  budget_.leash = rules.Leash();
  heatBucket_ = kHeatBucket;
  looseBucket_ = kLooseBucket;
  // Wider steps keep fewer labels apart: the search may then miss a route, never take a wrong one.
  const int steps = std::max(2, limits_.steps);
  heatSteps_ = StepsOver(budget_.heat, heatBucket_, steps);
  looseSteps_ = StepsOver(budget_.leash, looseBucket_, steps);
  const double nodes = graph_.NodeCount();
  // Label numbers fit 32 bits, one kept for none.
  const double most = std::min(static_cast<double>(limits_.labels), static_cast<double>(kNoLabel - 1));
  while (nodes * heatSteps_ * looseSteps_ > most && (heatSteps_ > 2 || looseSteps_ > 2)) {
    if (heatSteps_ >= looseSteps_) heatSteps_ = StepsOver(budget_.heat, heatBucket_, (heatSteps_ + 1) / 2);
    else looseSteps_ = StepsOver(budget_.leash, looseBucket_, (looseSteps_ + 1) / 2);
  }
  if (nodes * heatSteps_ * looseSteps_ > most) {
    usable_ =
        snake::Error::Because("with more than " + std::to_string(static_cast<std::uint64_t>(most)) + " labels to keep");
    return;
  }
  lastHeatStep_ = static_cast<float>(heatSteps_ - 1);
  lastLooseStep_ = static_cast<float>(looseSteps_ - 1);
  const std::size_t count = static_cast<std::size_t>(graph_.NodeCount()) * static_cast<std::size_t>(heatSteps_) *
                            static_cast<std::size_t>(looseSteps_);
  labels_.resize(count);
  remaining_.assign(static_cast<std::size_t>(graph_.NodeCount()), 0.0f);
  NoteRemaining();
  expanded_.resize(static_cast<std::size_t>(graph_.NodeCount()));
}

float Planner::HeatOf(float distance) const {
  return distance / (rules().speed * kPace * rules().heatSeconds);
}

void Planner::NoteRemaining() {
  for (int i = 0; i < graph_.NodeCount(); ++i) remaining_[static_cast<std::size_t>(i)] = Remaining(i);
}

float Planner::Remaining(int i) const {
  // Every flight takes at least its length at the route's pace, and a drop only goes down: the
  // way to the portal, less any of it that is downwards, is never quicker than this.
  const Vec2 p = graph_.node(i).p;
  const Vec2 goal = course().goal;
  const float dx = goal.x - p.x;
  const float up = std::max(0.0f, goal.y - p.y);
  return std::sqrt(dx * dx + up * up) / (rules().speed * kPace);
}

Leg Planner::Plan(Vec2 head, float heat, float unsupported, const std::vector<Box>& gates) {
  Leg leg;
  if (!usable_ || !course().hasGoal) return leg;
  const Rules& rules = graph_.rules();
  graph_.SetGates(gates);
  if (GraphRefused()) return leg;
  int headTop = -1;
  if (const Box* below = course().BoxBelow(head)) {
    if (head.y - below->yMax < rules.headRadius + 0.3f) headTop = static_cast<int>(below - course().boxes.data());
  }

  const float startHeat = heat * budget_.pace * rules.heatSeconds;
  if (!(startHeat <= budget_.heat) || !(std::fabs(unsupported) <= kMaxPath)) return leg;
  graph_.SetStart(head, headTop);
  if (GraphRefused()) return leg;
  remaining_[static_cast<std::size_t>(graph_.Start())] = Remaining(graph_.Start());

  leg.highest = head;
  const LabelIndex goalLabel = Search(startHeat, unsupported, leg.highest);
  if (goalLabel == kNoLabel) return leg;
  Leg route = TraceBack(goalLabel, head);
  route.highest = leg.highest;
  return route;
}

bool Planner::GraphRefused() {
  if (graph_.usable()) return false;
  usable_ = graph_.usable();
  return true;
}

float Planner::RestSeconds(float heatUnits) const {
  return heatUnits / budget_.pace / rules().coolingRate + kSettleSeconds;
}

void Planner::Offer(int node, float cost, float heat, float loose, LabelIndex parent, Step step, int via) {
  // The steps, clamped before the conversion, which is only defined for what an int holds.
  float hb = heat / heatBucket_;
  hb = hb < 0.0f ? 0.0f : (lastHeatStep_ < hb ? lastHeatStep_ : hb);
  float ub = loose / looseBucket_;
  ub = ub < 0.0f ? 0.0f : (lastLooseStep_ < ub ? lastLooseStep_ : ub);
  const LabelIndex k =
      (static_cast<LabelIndex>(node) * static_cast<LabelIndex>(heatSteps_) + static_cast<LabelIndex>(hb)) *
          static_cast<LabelIndex>(looseSteps_) +
      static_cast<LabelIndex>(ub);
  Label& label = labels_[k];
  if (label.stamp == stamp_ && cost >= label.cost) return;
  label = {cost, heat, loose, node, parent, via, stamp_, step};
  ++offers_;
  // Already covered where it stands, it would only be taken off the queue and passed over (visits
  // are never forgotten within a plan): it still displaces the dearer label of its step.
  if (Covered(expanded_[static_cast<std::size_t>(node)], heat, loose)) return;
  open_.push({cost + remaining_[static_cast<std::size_t>(node)], cost, k});
}

Planner::LabelIndex Planner::Search(float startHeat, float unsupported, Vec2& highest) {
  if (++stamp_ == 0) {
    for (Label& label : labels_) label.stamp = 0;
    stamp_ = 1;
  }
  for (auto& e : expanded_) e.clear();
  open_ = {};
  offers_ = 0;
  work_ = 0;
  Offer(graph_.Start(), 0.0f, startHeat, unsupported, kNoLabel, Step::Fly);
  while (!open_.empty()) {
    if (offers_ > limits_.offers) {
      usable_ =
          snake::Error::Because("with a search of more than " + std::to_string(limits_.offers) + " routes to try");
      return kNoLabel;
    }
    if (work_ > limits_.work) {
      usable_ = snake::Error::Because("with a search of more than " + std::to_string(limits_.work) + " steps");
      return kNoLabel;
    }
    if (GraphRefused()) return kNoLabel;
    const Entry top = open_.top();
    open_.pop();
    const Label here = labels_[top.label];
    if (top.cost > here.cost) continue;
    const Graph::Node& at = graph_.node(here.node);
    if (at.goal) return top.label;
    if (AlreadyCovered(here)) continue;
    if (at.p.y > highest.y) highest = at.p;
    ExpandFlights(top.label, here);
    ExpandDrop(top.label, here);
  }
  return kNoLabel;
}

bool Planner::Covered(const std::vector<Expanded>& seen, float heat, float loose) {
  return std::any_of(seen.begin(), seen.end(), [&](const Expanded& x) { return x.heat <= heat && x.loose <= loose; });
}

bool Planner::AlreadyCovered(const Label& here) {
  auto& seen = expanded_[static_cast<std::size_t>(here.node)];
  work_ += seen.size();
  if (Covered(seen, here.heat, here.loose)) return true;
  seen.push_back({here.heat, here.loose});
  return false;
}

void Planner::ExpandFlights(LabelIndex k, const Label& here) {
  const std::span<const Graph::Edge> edges = graph_.EdgesFrom(here.node);
  work_ += edges.size();
  for (const Graph::Edge& e : edges) {
    const int to = e.to;
    if (!graph_.Open(here.node, e)) continue;
    const float h = here.heat + e.length;
    if (h > budget_.heat) continue;
    float u = 0.0f;
    if (!e.supported) {
      u = here.loose + e.length;
    } else {
      if (here.loose + e.lead > budget_.leash || e.gap > budget_.leash) continue;
      u = e.trail;
    }
    if (u > budget_.leash) continue;
    const float flight = e.length / budget_.pace + e.unloaded * kUnsupportedPenalty;
    Offer(to, here.cost + flight, h, u, k, Step::Fly);
    if (u > 0.0f || graph_.node(to).top < 0) continue;
    if (e.topRun >= kRestRun) {
      Offer(to, here.cost + flight + RestSeconds(h), 0.0f, 0.0f, k, Step::Rest);
      continue;
    }
    if (e.turnsOut) ExpandTurnBacks(k, here, e, edges);
  }
}

void Planner::ExpandTurnBacks(LabelIndex k, const Label& here, const Graph::Edge& e, std::span<const Graph::Edge> row) {
  const int to = e.to;
  const auto ends = graph_.TopEnds(graph_.node(to).top);
  const int turns[2] = {ends.first, ends.second};
  for (int j = 0; j < 2; ++j) {
    const int turn = turns[j];
    if (turn < 0 || turn == to || e.turnRun[j] < kRestRun || e.turnOut[j] < 0) continue;
    const Graph::Edge* out = &row[static_cast<std::size_t>(e.turnOut[j])];
    if (!graph_.Open(here.node, *out)) continue;
    const Graph::Edge* back = graph_.BackFromTurn(e, j, turn);
    if (!back || !graph_.Open(turn, *back)) continue;
    const float run = out->length + back->length;
    if (here.heat + run > budget_.heat) continue;
    Offer(to, here.cost + run / budget_.pace + RestSeconds(here.heat + run), 0.0f, 0.0f, k, Step::Rest, turn);
  }
}

void Planner::ExpandDrop(LabelIndex k, const Label& here) {
  float height = 0.0f;
  const int landing = graph_.DropLanding(here.node, height);
  if (landing < 0) return;
  const float fall = std::sqrt(2.0f * height / kGravity);
  Offer(landing, here.cost + fall + RestSeconds(here.heat) + kDropPenalty, 0.0f, 0.0f, k, Step::Drop);
}

Leg Planner::TraceBack(LabelIndex goalLabel, Vec2 head) const {
  // Back from the goal to the start, then forwards up to the first rest or drop.
  std::vector<LabelIndex> chain;
  for (LabelIndex k = goalLabel; k != kNoLabel; k = labels_[k].parent) chain.push_back(k);
  std::reverse(chain.begin(), chain.end());
  Leg leg;
  leg.seconds = labels_[goalLabel].cost;
  leg.route.push_back({head, Leg::End::None});
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Label& l = labels_[chain[i]];
    const Vec2 at = graph_.node(l.node).p;
    // A drop lets go where the route was before it; the landing is where the next stretch starts.
    if (l.step == Step::Drop) leg.route.back().how = Leg::End::Drop;
    if (l.via >= 0) leg.route.push_back({graph_.node(l.via).p, Leg::End::None});
    leg.route.push_back({at, l.step == Step::Rest ? Leg::End::Rest : Leg::End::None});
  }
  leg.route.back().how = Leg::End::Goal;
  leg.end = Leg::End::Goal;
  for (std::size_t i = 0; i < leg.route.size(); ++i) {
    const Leg::Stop& stop = leg.route[i];
    if (i > 0 || stop.how != Leg::End::None) leg.points.push_back(stop.at);
    if (stop.how != Leg::End::None) {
      leg.end = stop.how;
      break;
    }
  }
  return leg;
}

}  // namespace snake::autoplay
