#include "autoplay/Course.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "player/PlayerController.h"

namespace snake::autoplay {
namespace {
constexpr float kCos30 = 0.8660254f;
// World units by which a ray misses a box for certain, whatever the rounding of the exact test.
constexpr float kFarOff = 1e-3f;

float MaxAxis(Vec3 v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Where along the ray from p in direction d (within [0, length]) it enters the box, if it does.
bool RayHitsBox(Vec2 p, Vec2 d, float length, const Box& b) {
  float t0 = 0.0f;
  float t1 = length;
  const float origin[2] = {p.x, p.y};
  const float dir[2] = {d.x, d.y};
  const float lo[2] = {b.xMin, b.yMin};
  const float hi[2] = {b.xMax, b.yMax};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(dir[axis]) < 1e-6f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
      continue;
    }
    float a = (lo[axis] - origin[axis]) / dir[axis];
    float c = (hi[axis] - origin[axis]) / dir[axis];
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

// Where along a + s (b - a), s in [0, 1], the ray of `length` in direction d starts and hits the box:
// the s for which some t in [0, length] puts a + s (b - a) + t d inside it. Each bound on t from an
// axis (and t's own range) is affine in s; the ray hits where every lower bound stays below every
// upper one, an interval of s.
struct Interval {
  double lo = 0.0;
  double hi = -1.0;
  bool Empty() const { return lo > hi; }
};

struct Affine {
  double c0;
  double c1;  // value c0 + c1 s
};

// Narrows `range` to where l(s) <= u(s).
void KeepBelow(Affine l, Affine u, Interval& range) {
  const double slope = l.c1 - u.c1;
  const double offset = u.c0 - l.c0;  // slope s <= offset
  if (slope == 0.0) {
    if (offset < 0.0) range = Interval{};
  } else if (slope > 0.0) {
    range.hi = std::min(range.hi, offset / slope);
  } else {
    range.lo = std::max(range.lo, offset / slope);
  }
}

Interval RayStartsHitting(Vec2 a, Vec2 b, Vec2 d, float length, const Box& box) {
  Interval range{0.0, 1.0};
  Affine lowers[3] = {{0.0, 0.0}};
  Affine uppers[3] = {{static_cast<double>(length), 0.0}};
  int lowerCount = 1;
  int upperCount = 1;
  const double origin[2] = {a.x, a.y};
  const double along[2] = {static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y};
  const double dir[2] = {d.x, d.y};
  const double lo[2] = {box.xMin, box.yMin};
  const double hi[2] = {box.xMax, box.yMax};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(dir[axis]) < 1e-6) {
      // The ray keeps this coordinate: the start itself must lie within the box's range.
      KeepBelow({lo[axis], 0.0}, {origin[axis], along[axis]}, range);
      KeepBelow({origin[axis], along[axis]}, {hi[axis], 0.0}, range);
      continue;
    }
    Affine enter{(lo[axis] - origin[axis]) / dir[axis], -along[axis] / dir[axis]};
    Affine leave{(hi[axis] - origin[axis]) / dir[axis], -along[axis] / dir[axis]};
    if (dir[axis] < 0.0) std::swap(enter, leave);
    lowers[lowerCount++] = enter;
    uppers[upperCount++] = leave;
  }
  for (int i = 0; i < lowerCount; ++i) {
    for (int j = 0; j < upperCount; ++j) KeepBelow(lowers[i], uppers[j], range);
  }
  return range;
}

// Where a + s (b - a) lies strictly inside the box.
Interval Inside(Vec2 a, Vec2 b, const Box& box) {
  Interval range{0.0, 1.0};
  const double origin[2] = {a.x, a.y};
  const double along[2] = {static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y};
  const double lo[2] = {box.xMin, box.yMin};
  const double hi[2] = {box.xMax, box.yMax};
  for (int axis = 0; axis < 2; ++axis) {
    if (along[axis] == 0.0) {
      if (origin[axis] <= lo[axis] || origin[axis] >= hi[axis]) return Interval{};
      continue;
    }
    double enter = (lo[axis] - origin[axis]) / along[axis];
    double leave = (hi[axis] - origin[axis]) / along[axis];
    if (enter > leave) std::swap(enter, leave);
    range.lo = std::max(range.lo, enter);
    range.hi = std::min(range.hi, leave);
  }
  return range;
}

Box WorldBox(const engine::Transform& t, Vec3 center, Vec3 size) {
  const Vec3 half = size * 0.5f;
  Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::lowest()};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local =
        center + Vec3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
    const Vec3 world = t.TransformPoint(local);
    b.xMin = std::min(b.xMin, world.x);
    b.xMax = std::max(b.xMax, world.x);
    b.yMin = std::min(b.yMin, world.y);
    b.yMax = std::max(b.yMax, world.y);
  }
  return b;
}

void CollectBoxes(engine::SceneObject& object, engine::LayerMask layers, std::vector<Box>& out) {
  if (!object.activeInHierarchy()) return;
  auto* box = object.GetComponent<engine::BoxCollider>();
  if (box && box->enabled() && !box->isTrigger && layers.Contains(object.layer())) {
    out.push_back(WorldBox(object.transform(), box->center, box->size));
  }
  for (engine::Transform* child : object.transform().children()) CollectBoxes(child->object(), layers, out);
}
}  // namespace

float Rules::Leash() const {
  // In double: a chain of billions of spheres neither overflows nor loses the product's rounding.
  const double leash = (static_cast<double>(chainLength) - 3.0) * static_cast<double>(dropSpacing);
  return static_cast<float>(std::clamp(leash, 0.0, static_cast<double>(kMaxPath)));
}

snake::Result<void> Rules::Check() const {
  auto named = [](const char* setting, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "with %s %g", setting, static_cast<double>(value));
    return snake::Error::Because(text);
  };
  if (!(speed > 0.0f && speed * engine::Time::kFixedDeltaTime <= kOffRoute)) return named("speed", speed);
  if (!(heatSeconds > 0.0f && std::isfinite(heatSeconds))) return named("burstDuration", heatSeconds);
  if (!std::isfinite(probeLength)) return named("collisionDis", probeLength);
  if (!std::isfinite(dropSpacing)) return named("minSphereDis", dropSpacing);
  if (!(headRadius >= 0.0f && headRadius <= kMaxPath)) return named("a head radius of", headRadius);
  if (!(coolingRate > 0.0f && std::isfinite(coolingRate))) return named("a cooling rate of", coolingRate);
  return {};
}

constexpr Vec2 kProbeRays[] = {{0.0f, -1.0f}, {0.5f, -kCos30}, {-0.5f, -kCos30}};

bool Course::SupportAt(Vec2 p, float length) const {
  const auto& rays = kProbeRays;
  for (const Box& b : boxes) {
    if (b.Contains(p)) continue;  // a probe that starts inside a collider does not report it
    for (const Vec2& d : rays) {
      if (RayHitsBox(p, d, length, b)) return true;
    }
  }
  return false;
}

void Course::SupportAlong(Vec2 a, Vec2 b, float length, int samples, std::vector<char>& out) const {
  samples = std::max(samples, 1);
  out.assign(static_cast<std::size_t>(samples) + 1, 0);
  const float reachX = length * 0.5f;  // the tilted rays' sideways reach
  const float minX = std::min(a.x, b.x);
  const float maxX = std::max(a.x, b.x);
  const float minY = std::min(a.y, b.y);
  const float maxY = std::max(a.y, b.y);
  const double n = samples;
  // Sample i sits at s = i / samples: the samples within [lo, hi].
  auto first = [&](double s) { return static_cast<int>(std::clamp(std::ceil(s * n - 1e-9), 0.0, n + 1.0)); };
  auto last = [&](double s) { return static_cast<int>(std::clamp(std::floor(s * n + 1e-9), -1.0, n)); };
  auto mark = [&](int from, int to) {
    if (from <= to) std::fill(out.begin() + from, out.begin() + to + 1, char{1});
  };
  for (const Box& box : boxes) {
    if (maxX < box.xMin - reachX || minX > box.xMax + reachX || maxY < box.yMin || minY > box.yMax + length) continue;
    // A probe that starts inside the box does not report it.
    bool insideKnown = false;
    int insideFirst = samples + 1;
    int insideLast = -1;
    for (const Vec2& d : kProbeRays) {
      // Where this ray cannot reach the box by far more than rounding, it does not hit it.
      const float dx = length * d.x;
      if (box.xMin > maxX + std::max(0.0f, dx) + kFarOff || box.xMax < minX + std::min(0.0f, dx) - kFarOff ||
          box.yMax < minY + length * d.y - kFarOff) {
        continue;
      }
      const Interval hit = RayStartsHitting(a, b, d, length, box);
      if (hit.Empty()) continue;
      if (!insideKnown) {
        insideKnown = true;
        const Interval inside = Inside(a, b, box);
        if (!inside.Empty()) {
          insideFirst = static_cast<int>(std::clamp(std::floor(inside.lo * n) + 1.0, 0.0, n + 1.0));
          insideLast = static_cast<int>(std::clamp(std::ceil(inside.hi * n) - 1.0, -1.0, n));
        }
      }
      const int from = first(hit.lo);
      const int to = last(hit.hi);
      mark(from, std::min(to, insideFirst - 1));
      mark(std::max(from, insideLast + 1), to);
    }
  }
}

float Course::Clearance(Vec2 p) const {
  float best = std::numeric_limits<float>::max();
  for (const Box& b : boxes) {
    const float dx = std::max({b.xMin - p.x, 0.0f, p.x - b.xMax});
    const float dy = std::max({b.yMin - p.y, 0.0f, p.y - b.yMax});
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

bool Course::SegmentClear(Vec2 a, Vec2 b, float clearance) const {
  // Most boxes lie nowhere near a flight: the bounds rule them out before the exact test.
  const float minX = std::min(a.x, b.x) - clearance;
  const float maxX = std::max(a.x, b.x) + clearance;
  const float minY = std::min(a.y, b.y) - clearance;
  const float maxY = std::max(a.y, b.y) + clearance;
  for (const Box& box : boxes) {
    if (maxX < box.xMin || minX > box.xMax || maxY < box.yMin || minY > box.yMax) continue;
    if (SegmentEntry(a, b, box, clearance) >= 0.0f) return false;
  }
  return true;
}

const Box* Course::BoxBelow(Vec2 p) const {
  const Box* best = nullptr;
  for (const Box& b : boxes) {
    if (p.x < b.xMin || p.x > b.xMax || b.yMax > p.y) continue;
    if (!best || b.yMax > best->yMax) best = &b;
  }
  return best;
}

float Course::GateCrossing(Vec2 a, Vec2 b, float grow) const {
  float first = -1.0f;
  for (const Box& gate : gates) {
    const float t = SegmentEntry(a, b, gate, grow);
    if (t >= 0.0f && (first < 0.0f || t < first)) first = t;
  }
  return first;
}

// Liang-Barsky.
float SegmentEntry(Vec2 a, Vec2 b, const Box& box, float grow) {
  const Vec2 d = b - a;
  float t0 = 0.0f;
  float t1 = 1.0f;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - (box.xMin - grow), (box.xMax + grow) - a.x, a.y - (box.yMin - grow),
                      (box.yMax + grow) - a.y};
  for (int i = 0; i < 4; ++i) {
    if (std::fabs(p[i]) < 1e-9f) {
      if (q[i] < 0.0f) return -1.0f;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0.0f) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return -1.0f;
  }
  return t0;
}

std::vector<Box> ReadGates(engine::SceneObject& level) {
  std::vector<Box> gates;
  for (engine::Transform* child : level.transform().children()) {
    engine::SceneObject& object = child->object();
    if (!object.CompareTag("CheckPoint") || !object.activeInHierarchy()) continue;
    auto* box = object.GetComponent<engine::BoxCollider>();
    if (box && box->enabled()) gates.push_back(WorldBox(object.transform(), box->center, box->size));
  }
  return gates;
}

Course ReadCourse(engine::SceneObject& level, engine::LayerMask solidLayers) {
  Course course;
  course.baseY = level.transform().position().y;
  CollectBoxes(level, solidLayers, course.boxes);
  course.gates = ReadGates(level);
  for (engine::Transform* child : level.transform().children()) {
    if (child->object().name() != "FinalPlatform" || child->childCount() == 0) continue;
    engine::Transform& portal = child->GetChild(0);
    course.hasGoal = true;
    course.goal = {portal.position().x, portal.position().y};
    course.goalRadius = 0.5f;
    if (auto* sphere = portal.object().GetComponent<engine::SphereCollider>()) {
      const Vec3 c = portal.TransformPoint(sphere->center);
      course.goal = {c.x, c.y};
      course.goalRadius = sphere->radius * MaxAxis(portal.lossyScale());
    }
  }
  return course;
}

Rules ReadRules(const game::PlayerController& snake) {
  Rules rules;
  rules.speed = snake.speed;
  rules.probeLength = snake.collisionDis;
  rules.dropSpacing = snake.minSphereDis;
  rules.chainLength = snake.bodySphereMax;
  rules.heatSeconds = snake.burstDuration;
  rules.shakeSeconds = snake.vibrateDuration;
  if (auto* head = snake.object().GetComponent<engine::SphereCollider>()) {
    rules.headRadius = head->radius * MaxAxis(snake.transform().lossyScale());
  }
  return rules;
}

}  // namespace snake::autoplay
