#include "engine/graphics/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace snake::engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Axis(Vec3 v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// A quad clipped by the six faces of a box has at most ten corners; it lives on the stack, as the
// fit runs every frame.
struct Polygon {
  std::array<Vec3, 12> points;
  std::size_t count = 0;
};

// The part of a convex polygon on the inner side of one face of a box (Sutherland-Hodgman).
Polygon ClipToPlane(const Polygon& polygon, int axis, float bound, bool keepBelow) {
  Polygon out;
  const auto inside = [&](Vec3 p) { return keepBelow ? Axis(p, axis) <= bound : Axis(p, axis) >= bound; };
  for (std::size_t i = 0; i < polygon.count; ++i) {
    const Vec3 a = polygon.points[i];
    const Vec3 b = polygon.points[(i + 1) % polygon.count];
    if (inside(a)) out.points[out.count++] = a;
    if (inside(a) != inside(b)) {
      const float t = (bound - Axis(a, axis)) / (Axis(b, axis) - Axis(a, axis));
      out.points[out.count++] = a + (b - a) * t;
    }
  }
  return out;
}

// Round up to an eighth of the next power of two: a size that keeps still while the view's
// footprint changes a little, at most an eighth larger than needed.
float SteppedSize(float size) {
  const float step = std::exp2(std::ceil(std::log2(std::max(size, 1e-3f)))) / 8.0f;
  return std::ceil(size / step) * step;
}
}  // namespace

void Bounds::Include(Vec3 p) {
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Bounds::Include(const Bounds& b) {
  if (b.Empty()) return;
  Include(b.min);
  Include(b.max);
}

Bounds Bounds::None() {
  return {{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}};
}

Bounds Bounds::OfUnitCube(const Mat4& model) {
  const Vec3 centre{model.At(0, 3), model.At(1, 3), model.At(2, 3)};
  Vec3 half;
  for (int c = 0; c < 3; ++c) {
    half.x += 0.5f * std::abs(model.At(0, c));
    half.y += 0.5f * std::abs(model.At(1, c));
    half.z += 0.5f * std::abs(model.At(2, c));
  }
  return {centre - half, centre + half};
}

ShadowFit FitShadow(const ShadowView& view, const std::vector<Bounds>& casters) {
  ShadowFit fit;
  Bounds all = Bounds::None();
  for (const Bounds& b : casters) all.Include(b);
  if (all.Empty() || !(view.reach > view.nearClip)) return fit;

  // The covered slice of the view as six faces, each clipped to the box around every caster: what
  // is left, with the box's corners inside the slice, spans the part of the view shadows can fall on.
  const Vec3 forward = view.cameraRotation * Vec3{0, 0, 1};
  const Vec3 right = view.cameraRotation * Vec3{1, 0, 0};
  const Vec3 up = view.cameraRotation * Vec3{0, 1, 0};
  const float slope = std::tan(std::clamp(view.fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad);
  Vec3 corners[8];
  for (int end = 0; end < 2; ++end) {
    const float d = end == 0 ? view.nearClip : view.reach;
    const Vec3 centre = view.cameraPosition + forward * d;
    const float h = d * slope;
    const float w = h * view.aspect;
    corners[end * 4 + 0] = centre - right * w - up * h;
    corners[end * 4 + 1] = centre + right * w - up * h;
    corners[end * 4 + 2] = centre + right * w + up * h;
    corners[end * 4 + 3] = centre - right * w + up * h;
  }
  constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}, {0, 4, 5, 1}, {3, 2, 6, 7}};
  const Mat4 lightView = Mat4::View({0, 0, 0}, view.lightRotation);
  Bounds region = Bounds::None();
  for (const auto& face : kFaces) {
    Polygon polygon;
    for (const int corner : face) polygon.points[polygon.count++] = corners[corner];
    for (int axis = 0; axis < 3 && polygon.count > 0; ++axis) {
      polygon = ClipToPlane(polygon, axis, Axis(all.min, axis), false);
      polygon = ClipToPlane(polygon, axis, Axis(all.max, axis), true);
    }
    for (std::size_t i = 0; i < polygon.count; ++i) region.Include(lightView.TransformPoint(polygon.points[i]));
  }
  for (int i = 0; i < 8; ++i) {
    const Vec3 p{i & 1 ? all.max.x : all.min.x, i & 2 ? all.max.y : all.min.y, i & 4 ? all.max.z : all.min.z};
    const Vec3 rel = p - view.cameraPosition;
    const float d = Dot(rel, forward);
    if (d >= view.nearClip && d <= view.reach && std::abs(Dot(rel, right)) <= d * slope * view.aspect &&
        std::abs(Dot(rel, up)) <= d * slope) {
      region.Include(lightView.TransformPoint(p));
    }
  }
  if (region.Empty()) return fit;
  // Anything between the light and the covered region throws its shadow into it.
  for (const Bounds& b : casters) {
    if (b.Empty()) continue;
    Bounds seen = Bounds::None();
    for (int i = 0; i < 8; ++i) {
      seen.Include(
          lightView.TransformPoint({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}));
    }
    const bool across = seen.max.x >= region.min.x && seen.min.x <= region.max.x && seen.max.y >= region.min.y &&
                        seen.min.y <= region.max.y;
    if (across) region.min.z = std::min(region.min.z, seen.min.z);
  }

  const int resolution = std::max(view.resolution, 16);
  const float size = SteppedSize(std::max(region.max.x - region.min.x, region.max.y - region.min.y));
  fit.resolution = resolution;
  fit.texelSize = size / static_cast<float>(resolution);
  const float cx = std::round(0.5f * (region.min.x + region.max.x) / fit.texelSize) * fit.texelSize;
  const float cy = std::round(0.5f * (region.min.y + region.max.y) / fit.texelSize) * fit.texelSize;
  const float half = 0.5f * size;
  // A little depth to spare on both sides, so surfaces on the region's faces are inside it.
  const float margin = std::max(1.0f, 0.01f * (region.max.z - region.min.z));
  fit.viewProjection =
      Mat4::Orthographic(cx - half, cx + half, cy - half, cy + half, region.min.z - margin, region.max.z + margin) *
      lightView;
  fit.valid = true;
  return fit;
}

}  // namespace snake::engine
