#include "autoplay/Graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace snake::autoplay {
namespace {
constexpr float kNodeClearance = 0.07f;  // nodes sit this much beyond touching a box
constexpr float kPassClearance = 0.02f;  // a flight keeps this much beyond touching
constexpr float kSample = 0.1f;          // spacing of the ground checks along a flight
constexpr float kProbeMargin = 0.92f;    // share of the probe length a route relies on
constexpr float kMaxFlight = 10.0f;      // longest single straight flight considered
constexpr float kRestStep = 0.5f;        // spacing of the points along a top
constexpr float kRungStep = 1.5f;        // spacing of the points up a side
constexpr float kDropMargin = 0.7f;      // a drop lands at least this far inside the top's ends
constexpr float kMinDrop = 0.6f;         // a drop falls at least this far
constexpr float kStartSlide = 0.6f;      // world units of a first flight that may graze what the head lies on
// Of any box or the portal: what a float holds to a tenth of a world unit, far beyond any level, so
// every coordinate and count the graph works out stays finite.
constexpr float kMaxCoordinate = 1e6f;
// World units beyond a row's reach at which a box is left out of its tests: far more than rounding.
constexpr float kNearMargin = 1.0f;

bool Within(float v) {
  return std::fabs(v) <= kMaxCoordinate;
}
bool Within(const Box& b) {
  return Within(b.xMin) && Within(b.xMax) && Within(b.yMin) && Within(b.yMax);
}
std::string TooFar() {
  return "with a platform, checkpoint or portal more than " + std::to_string(static_cast<long>(kMaxCoordinate)) +
         " units from the origin";
}
std::string TooManyBoxes(std::size_t boxes, std::size_t gates, std::size_t most) {
  return "with " + std::to_string(boxes) + " solid boxes and " + std::to_string(gates) + " checkpoints (at most " +
         std::to_string(most) + " in all)";
}

// Points up a side of a box, less one, and along its top, less one: at least 1 each. Boxes lie
// within kMaxCoordinate, so both are finite and fit an int.
float RungsOf(const Box& b) {
  return std::max(1.0f, std::ceil((b.yMax - b.yMin - 0.3f) / kRungStep));
}
float TopStepsOf(const Box& b) {
  return std::max(1.0f, std::floor((b.Width() - 0.3f) / kRestStep));
}

bool SameBox(const Box& x, const Box& y) {
  return x.xMin == y.xMin && x.yMin == y.yMin && x.xMax == y.xMax && x.yMax == y.yMax;
}
}  // namespace

Graph::Graph(Course course, Rules rules, const Limits& limits)
    : limits_(limits), course_(std::move(course)), rules_(rules), probe_(rules_.probeLength * kProbeMargin) {
  usable_ = rules_.Check();
  if (usable_) usable_ = CheckSize();
  if (usable_) AddPoints();
  fixedNodes_ = static_cast<int>(nodes_.size());
  nodes_.push_back({});  // the start, set by each plan
  rows_.resize(nodes_.size());
  dropLandings_.assign(nodes_.size(), -1);
  dropHeights_.assign(nodes_.size(), 0.0f);
  for (int i = 0; i < fixedNodes_; ++i) {
    if (!nodes_[static_cast<std::size_t>(i)].goal)
      dropLandings_[static_cast<std::size_t>(i)] = FindDropLanding(i, dropHeights_[static_cast<std::size_t>(i)]);
  }
  gates_ = course_.gates;
  armed_.assign(gates_.size(), 1);
}

snake::Result<void> Graph::CheckSize() const {
  if (course_.boxes.size() + course_.gates.size() > limits_.boxes) {
    return snake::Error::Because(TooManyBoxes(course_.boxes.size(), course_.gates.size(), limits_.boxes));
  }
  // Every coordinate the graph works out stays finite, and every count fits.
  auto boxWithin = [](const Box& b) { return Within(b); };
  if (!std::all_of(course_.boxes.begin(), course_.boxes.end(), boxWithin) ||
      !std::all_of(course_.gates.begin(), course_.gates.end(), boxWithin) ||
      (course_.hasGoal && !(Within(course_.goal.x) && Within(course_.goal.y) && Within(course_.goalRadius)))) {
    return snake::Error::Because(TooFar());
  }
  double points = course_.hasGoal ? 1.0 : 0.0;
  for (const Box& b : course_.boxes) points += 4.0 + 2.0 * (RungsOf(b) + 1.0) + TopStepsOf(b) + 1.0;
  if (points > static_cast<double>(limits_.points)) {
    return snake::Error::Because("with " + std::to_string(static_cast<long long>(points)) + " route points (at most " +
                                 std::to_string(limits_.points) + ")");
  }
  return {};
}

void Graph::AddPoints() {
  const float d = rules_.headRadius + kNodeClearance;
  for (int i = 0; i < static_cast<int>(course_.boxes.size()); ++i) {
    const Box& b = course_.boxes[static_cast<std::size_t>(i)];
    AddNode({b.xMin - d, b.yMin - d}, -1);
    AddNode({b.xMax + d, b.yMin - d}, -1);
    AddNode({b.xMin - d, b.yMax + d}, i);
    AddNode({b.xMax + d, b.yMax + d}, i);
    // Points up the sides, so a route can reach a wall low down and climb along it.
    const int rungs = static_cast<int>(RungsOf(b));
    for (int k = 0; k <= rungs; ++k) {
      const float y = b.yMin + 0.15f + (b.yMax - b.yMin - 0.3f) * static_cast<float>(k) / static_cast<float>(rungs);
      AddNode({b.xMin - d, y}, -1);
      AddNode({b.xMax + d, y}, -1);
    }
    const int steps = static_cast<int>(TopStepsOf(b));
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
}

bool Graph::AddNode(Vec2 p, int top, bool goal) {
  if (!goal && course_.Clearance(p) < rules_.headRadius + kPassClearance) return false;
  nodes_.push_back({p, top, goal});
  return true;
}

void Graph::Forget() {
  for (int i = 0; i < fixedNodes_; ++i) {
    Row& row = rows_[static_cast<std::size_t>(i)];
    kept_ -= row.edges.size() + row.crossings.size();
    row = Row{};
  }
}

void Graph::SetGates(const std::vector<Box>& gates) {
  course_.gates = gates;
  std::fill(armed_.begin(), armed_.end(), 0);
  bool unknown = false;
  for (const Box& gate : gates) {
    if (!usable_) return;
    auto it = std::find_if(gates_.begin(), gates_.end(), [&](const Box& g) { return SameBox(g, gate); });
    if (it == gates_.end()) {
      if (course_.boxes.size() + gates_.size() + 1 > limits_.boxes)
        usable_ = snake::Error::Because(TooManyBoxes(course_.boxes.size(), gates_.size() + 1, limits_.boxes));
      if (!Within(gate)) usable_ = snake::Error::Because(TooFar());
      gates_.push_back(gate);
      armed_.push_back(1);
      unknown = true;
    } else {
      armed_[static_cast<std::size_t>(it - gates_.begin())] = 1;
    }
  }
  // A checkpoint the flights were not measured against: they have to be measured again.
  if (unknown) Forget();
}

void Graph::SetStart(Vec2 p, int top) {
  const int start = Start();
  nodes_[static_cast<std::size_t>(start)] = {p, top, false};
  Row& row = rows_[static_cast<std::size_t>(start)];
  row.measured = false;
  MeasureRow(start, row);
  dropLandings_[static_cast<std::size_t>(start)] =
      FindDropLanding(start, dropHeights_[static_cast<std::size_t>(start)]);
}

std::span<const Graph::Edge> Graph::EdgesFrom(int from) {
  Row& row = rows_[static_cast<std::size_t>(from)];
  if (!row.measured) MeasureRow(from, row);
  return row.edges;
}

const Graph::Edge* Graph::EdgeBetween(int from, int to) {
  const std::span<const Edge> edges = EdgesFrom(from);
  auto it = std::lower_bound(edges.begin(), edges.end(), to, [](const Edge& e, int t) { return e.to < t; });
  return it != edges.end() && it->to == to ? &*it : nullptr;
}

void Graph::MeasureRow(int from, Row& row) {
  kept_ -= row.edges.size() + row.crossings.size();
  row.edges.clear();
  row.crossings.clear();
  const Vec2 a = nodes_[static_cast<std::size_t>(from)].p;
  const bool fromStart = from == Start();
  // Every flight of the row stays within kMaxFlight of a, and its tests reach no farther than the
  // head's clearance or a probe beyond it: boxes farther off fail every test's own bounds, so the
  // tests look at the near ones only, in the same order.
  const float reach = kMaxFlight + std::max(rules_.headRadius + kPassClearance, std::max(probe_, 0.0f)) + kNearMargin;
  near_.boxes.clear();
  for (const Box& box : course_.boxes) {
    if (box.xMin > a.x + reach || box.xMax < a.x - reach || box.yMin > a.y + reach || box.yMax < a.y - reach) continue;
    near_.boxes.push_back(box);
  }
  // Gathered in a scratch list that keeps its room, and kept at their number: a row measured
  // once grows no list step by step.
  std::vector<Edge>& edges = edgeScratch_;
  edges.clear();
  Edge e;
  for (int to = 0; to < fixedNodes_; ++to) {
    if (to == from) continue;
    if (tests_ > limits_.tests) {
      usable_ = snake::Error::Because("with more than " + std::to_string(limits_.tests) +
                                      " tests of a flight against a box to make");
      break;
    }
    const Vec2 b = nodes_[static_cast<std::size_t>(to)].p;
    // Farther apart along an axis than the longest flight: Measure would refuse it by its length.
    if (std::fabs(b.x - a.x) > kMaxFlight || std::fabs(b.y - a.y) > kMaxFlight) continue;
    e.to = to;
    if (!Measure(a, b, fromStart, e, row.crossings)) continue;
    edges.push_back(e);
    if (kept_ + edges.size() + row.crossings.size() > limits_.kept) {
      usable_ = snake::Error::Because("with more than " + std::to_string(limits_.kept) +
                                      " flights and checkpoint crossings to keep");
      break;
    }
  }
  row.edges.assign(edges.begin(), edges.end());
  kept_ += row.edges.size() + row.crossings.size();
  NoteRuns(from, row);
  row.measured = true;
}

void Graph::NoteRuns(int from, Row& row) const {
  for (Edge& e : row.edges) {
    e.unloaded = e.supported ? e.lead + e.trail : e.length;
    e.topRun = RunOnTop(from, e.to, -1);
    const int top = nodes_[static_cast<std::size_t>(e.to)].top;
    if (top < 0) continue;
    const auto ends = TopEnds(top);
    const int turns[2] = {ends.first, ends.second};
    for (int j = 0; j < 2; ++j) {
      const int turn = turns[j];
      if (turn < 0 || turn == e.to) continue;
      e.turnRun[j] = RunOnTop(from, e.to, turn);
      auto it =
          std::lower_bound(row.edges.begin(), row.edges.end(), turn, [](const Edge& x, int t) { return x.to < t; });
      if (it == row.edges.end() || it->to != turn) continue;
      e.turnOut[j] = static_cast<int>(it - row.edges.begin());
      e.turnsOut = true;
    }
  }
}

const Graph::Edge* Graph::BackFromTurn(const Edge& e, int j, int turn) {
  const std::size_t side = static_cast<std::size_t>(j);
  if (e.turnBack[side] == -2) {
    const Edge* back = EdgeBetween(turn, e.to);
    e.turnBack[side] = back ? static_cast<int>(back - rows_[static_cast<std::size_t>(turn)].edges.data()) : -1;
  }
  if (e.turnBack[side] < 0) return nullptr;
  return &rows_[static_cast<std::size_t>(turn)].edges[static_cast<std::size_t>(e.turnBack[side])];
}

float Graph::RunOnTop(int from, int to, int via) const {
  const Node& a = node(from);
  const Node& b = node(to);
  if (b.top < 0 || b.goal || a.top != b.top) return 0.0f;
  const Box& top = course_.boxes[static_cast<std::size_t>(b.top)];
  if (b.p.x < top.xMin || b.p.x > top.xMax) return 0.0f;  // a corner beside the top, not on it
  if (std::fabs(a.p.y - b.p.y) > 0.01f) return 0.0f;
  const float entry = std::clamp(a.p.x, top.xMin, top.xMax);
  if (via < 0) return std::fabs(b.p.x - entry);
  const float turn = node(via).p.x;
  return std::fabs(turn - entry) + std::fabs(turn - b.p.x);
}

bool Graph::Measure(Vec2 a, Vec2 b, bool fromStart, Edge& e, std::vector<Crossing>& crossings) {
  const Vec2 ab = b - a;
  if (ab.SquaredLength() > kMaxFlight * kMaxFlight) return false;
  e.length = Distance(a, b);
  if (e.length > kMaxFlight) return false;
  tests_ += course_.boxes.size() + gates_.size() + 1;
  // The portal is entered, not touched: the last stretch into it may pass over its platform.
  Vec2 to = b;
  if (course_.hasGoal && b == course_.goal && e.length > 0.0f) {
    to = b + (a - b) * std::min(1.0f, course_.goalRadius / e.length);
  }
  // The head may lie against a platform at the start: the first stretch may slide along it.
  Vec2 from = a;
  if (fromStart && e.length > 0.0f) {
    from = a + (b - a) * std::min(1.0f, kStartSlide / e.length);
    if (!near_.SegmentClear(a, from, rules_.headRadius - 0.08f)) return false;
  }
  if (!near_.SegmentClear(from, to, rules_.headRadius + kPassClearance)) return false;

  // A checkpoint cuts the chain back to the head: where the head enters it, it needs ground of its
  // own, or it falls. Every gate is kept, armed or not, in the order the flight meets them.
  found_.clear();
  for (std::size_t g = 0; g < gates_.size(); ++g) {
    const float t = SegmentEntry(a, b, gates_[g], rules_.headRadius);
    if (t < 0.0f) continue;
    const bool grounded = t == 0.0f || near_.SupportAt(a + (b - a) * t, probe_);
    found_.push_back({t, {static_cast<int>(g), grounded}});
  }
  std::stable_sort(found_.begin(), found_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  e.firstCrossing = static_cast<std::uint32_t>(crossings.size());
  e.crossingCount = static_cast<std::uint32_t>(found_.size());
  for (const auto& f : found_) crossings.push_back(f.second);

  const int samples = std::max(1, static_cast<int>(std::ceil(e.length / kSample)));
  const float step = e.length / static_cast<float>(samples);
  near_.SupportAlong(a, b, probe_, samples, samples_);
  e.supported = false;
  e.lead = e.gap = e.trail = 0.0f;
  // Run by run: within a run of supported samples the gap is nothing.
  const char* const begin = samples_.data();
  const char* const end = begin + samples + 1;
  int previous = -1;  // the last supported sample so far
  for (const char* at = begin;
       (at = static_cast<const char*>(std::memchr(at, 1, static_cast<std::size_t>(end - at))));) {
    const int i = static_cast<int>(at - begin);
    if (previous < 0) e.lead = step * static_cast<float>(std::max(0, i - 1));
    else e.gap = std::max(e.gap, step * static_cast<float>(i - previous - 1));
    e.supported = true;
    const char* runEnd = static_cast<const char*>(std::memchr(at, 0, static_cast<std::size_t>(end - at)));
    if (!runEnd) runEnd = end;
    previous = static_cast<int>(runEnd - begin) - 1;
    at = runEnd;
  }
  e.trail = previous < 0 ? e.length : step * static_cast<float>(samples - previous);
  if (!e.supported) e.lead = e.length;
  return true;
}

int Graph::FindDropLanding(int from, float& height) const {
  height = 0.0f;
  const Vec2 p = nodes_[static_cast<std::size_t>(from)].p;
  const Box* below = course_.BoxBelow(p);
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

}  // namespace snake::autoplay
