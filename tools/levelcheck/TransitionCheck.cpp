#include "TransitionCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "camera/CameraFollow.h"
#include "common/Quat.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Require.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"

using namespace snake;

namespace snake::levelcheck {
namespace {
using engine::SceneObject;
using engine::Transform;
using game::GameManager;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kSettleSeconds = 1.0f;  // after the glide, until the camera rests on the snake
// The view is sampled on a grid of this many rays across, and as many down as a phone's 9:16 needs.
constexpr int kRaysAcross = 18;
constexpr float kAspect = 9.0f / 16.0f;

// A solid as a box or a sphere in world space.
struct Shape {
  const Transform* object = nullptr;
  bool sphere = false;
  Vec3 center{};
  Quat rotation = Quat::Identity();
  Vec3 half{};  // box half extents
  float radius = 0.0f;
};

float DistanceTo(const Shape& s, Vec3 p) {
  if (s.sphere) return std::max(0.0f, (p - s.center).Length() - s.radius);
  const Vec3 local = s.rotation.Inverse() * (p - s.center);
  const Vec3 out{std::max(0.0f, std::fabs(local.x) - s.half.x), std::max(0.0f, std::fabs(local.y) - s.half.y),
                 std::max(0.0f, std::fabs(local.z) - s.half.z)};
  return out.Length();
}

std::optional<float> RayTo(const Shape& s, Vec3 origin, Vec3 direction, float reach) {
  const auto hit = s.sphere ? engine::RaySphere(origin, direction, reach, s.center, s.radius)
                            : engine::RayBox(origin, direction, reach, s.center, s.rotation, s.half);
  if (!hit) return std::nullopt;
  return hit->distance;
}

Vec3 AbsScale(const Transform& t) {
  const Vec3 s = t.lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// What the level puts in the physics world (colliders) and what of it is seen (a solid's mesh, a
// unit box or sphere scaled with its object; the collider where the mesh is of another kind).
void CollectSolids(const Transform& t, bool isRoot, std::vector<Shape>& colliders, std::vector<Shape>& seen) {
  const SceneObject& o = t.object();
  if (!isRoot && !o.activeSelf()) return;
  bool solid = false;
  for (const auto& c : o.components()) {
    const auto* collider = dynamic_cast<const engine::Collider*>(c.get());
    if (!collider || collider->isTrigger || !collider->enabled()) continue;
    Shape s;
    s.object = &t;
    s.center = t.TransformPoint(collider->center);
    s.rotation = t.rotation();
    const Vec3 scale = AbsScale(t);
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
      s.half = Scale(box->size, scale) * 0.5f;
    } else if (const auto* ball = dynamic_cast<const engine::SphereCollider*>(collider)) {
      s.sphere = true;
      s.radius = ball->radius * std::max({scale.x, scale.y, scale.z});
    } else {
      continue;
    }
    colliders.push_back(s);
    solid = true;
  }
  if (solid) {
    const auto* mesh = o.GetComponent<engine::MeshRenderer>();
    if (mesh && mesh->enabled() &&
        (mesh->mesh == engine::PrimitiveMesh::Box || mesh->mesh == engine::PrimitiveMesh::Sphere)) {
      Shape s;
      s.object = &t;
      s.center = t.position();
      s.rotation = t.rotation();
      s.sphere = mesh->mesh == engine::PrimitiveMesh::Sphere;
      s.half = AbsScale(t) * 0.5f;
      s.radius = std::max({s.half.x, s.half.y, s.half.z});
      seen.push_back(s);
    } else if (mesh && mesh->enabled()) {
      seen.push_back(colliders.back());
    }
  }
  for (const Transform* child : t.children()) CollectSolids(*child, false, colliders, seen);
}

// The first T at or below t, in hierarchy order; one on an object tagged `preferredTag` wins.
template <class T>
T* FindBelow(const Transform& t, const char* preferredTag, T*& first) {
  if (auto* found = t.object().GetComponent<T>()) {
    if (preferredTag && t.object().CompareTag(preferredTag)) return found;
    if (!first) first = found;
  }
  for (const Transform* child : t.children()) {
    if (T* preferred = FindBelow(*child, preferredTag, first)) return preferred;
  }
  return nullptr;
}

const engine::Camera* FindCamera(const Transform& rig) {
  const engine::Camera* first = nullptr;
  const engine::Camera* tagged = FindBelow<const engine::Camera>(rig, "MainCamera", first);
  return tagged ? tagged : first;
}

game::CameraFollow* FindFollow(engine::Scene& scene) {
  game::CameraFollow* first = nullptr;
  for (const Transform* root : scene.roots()) {
    FindBelow<game::CameraFollow>(*root, nullptr, first);
    if (first) return first;
  }
  return nullptr;
}

// The view's rays through a grid over the screen, in the camera's own space (+Z ahead).
std::vector<Vec3> ViewRays(const engine::Camera& camera) {
  const float tanHalf = std::tan(camera.VerticalFieldOfView(kAspect) * 0.5f * 3.14159265f / 180.0f);
  const int down = static_cast<int>(std::lround(kRaysAcross / kAspect));
  std::vector<Vec3> rays;
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < kRaysAcross; ++i) {
      const float u = ((static_cast<float>(i) + 0.5f) / kRaysAcross) * 2.0f - 1.0f;
      const float v = ((static_cast<float>(j) + 0.5f) / static_cast<float>(down)) * 2.0f - 1.0f;
      rays.push_back(Vec3{u * tanHalf * kAspect, v * tanHalf, 1.0f}.Normalized());
    }
  }
  return rays;
}

// Distance from the camera to the corners of its near plane: what must stay clear of a solid for
// the near plane never to cut into it.
float NearPlaneReach(const engine::Camera& camera) {
  const float tanHalf = std::tan(camera.VerticalFieldOfView(kAspect) * 0.5f * 3.14159265f / 180.0f);
  return camera.nearClip * std::sqrt(1.0f + tanHalf * tanHalf * (1.0f + kAspect * kAspect));
}

class Flight {
 public:
  Flight(Transform& rig, const engine::Camera& camera, const std::vector<Vec3>& rays)
      : rig_(rig), camera_(camera), rays_(rays) {}

  // The camera has moved from `from` to where it is now: the colliders along the way (sampled
  // finer than the near plane reaches, so a thin one is not stepped over), then the view.
  void Look(Vec3 from, const std::vector<Shape>& colliders, const std::vector<Shape>& seen, float time,
            TransitionFlight& out) {
    const Transform& eye = camera_.transform();
    const Vec3 at = eye.position();
    const int steps = 1 + static_cast<int>((at - from).Length() / (0.5f * out.clearanceNeeded));
    for (int k = 1; k <= steps; ++k) {
      const Vec3 p = from + (at - from) * (static_cast<float>(k) / static_cast<float>(steps));
      for (const Shape& s : colliders) {
        const float d = DistanceTo(s, p);
        if (d < out.clearance) {
          out.clearance = d;
          out.nearest = s.object;
        }
      }
    }
    std::map<const Transform*, int> hits;
    const Quat turn = eye.rotation();
    for (const Vec3& local : rays_) {
      const Vec3 direction = turn * local;
      float nearest = camera_.farClip;
      const Transform* first = nullptr;
      for (const Shape& s : seen) {
        if (const auto d = RayTo(s, at, direction, nearest); d && *d < nearest) {
          nearest = *d;
          first = s.object;
        }
      }
      if (first) ++hits[first];
    }
    for (const auto& [object, count] : hits) {
      const float share = static_cast<float>(count) / static_cast<float>(rays_.size());
      if (share > out.mostFilled) {
        out.mostFilled = share;
        out.filler = object;
        out.filledAt = time;
      }
    }
  }

  // Follows `target` for `seconds`, looking at every frame.
  void Follow(Vec3 target, float smoothSpeed, float seconds, const game::CameraFollow& follow,
              const std::vector<Shape>& colliders, const std::vector<Shape>& seen, TransitionFlight& out) {
    const int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3f));
    for (int f = 0; f < frames; ++f) {
      const Vec3 from = camera_.transform().position();
      rig_.SetPosition(
          game::CameraFollow::FollowStep(rig_.position(), target + follow.offset, velocity_, smoothSpeed, kFrameTime));
      time_ += kFrameTime;
      Look(from, colliders, seen, time_, out);
    }
  }

 private:
  Transform& rig_;
  const engine::Camera& camera_;
  const std::vector<Vec3>& rays_;
  Vec3 velocity_{};
  float time_ = 0.0f;
};
}  // namespace

snake::Result<void> CheckFlightCamera(const engine::Camera& camera) {
  char why[160];
  if (!std::isfinite(camera.nearClip) || !(camera.nearClip >= kSmallestCheckedNearClip)) {
    std::snprintf(why, sizeof why, "nearClip %g: the level transitions need one of at least %g to be checked",
                  camera.nearClip, kSmallestCheckedNearClip);
    return snake::Error::Because(why);
  }
  if (!std::isfinite(camera.farClip) || !(camera.farClip > camera.nearClip)) {
    std::snprintf(why, sizeof why, "farClip %g must be beyond nearClip (%g)", camera.farClip, camera.nearClip);
    return snake::Error::Because(why);
  }
  if (!std::isfinite(camera.fieldOfView)) return snake::Error::Because("fieldOfView is not a number");
  return {};
}

const engine::Camera* FlightCamera(engine::Scene& scene) {
  game::CameraFollow* follow = FindFollow(scene);
  return follow ? FindCamera(follow->transform()) : nullptr;
}

std::vector<TransitionFlight> FlyTransitions(engine::Scene& scene, GameManager& manager) {
  std::vector<TransitionFlight> flights;
  game::CameraFollow* follow = FindFollow(scene);
  const engine::Camera* camera = follow ? FindCamera(follow->transform()) : nullptr;
  if (!camera || !CheckFlightCamera(*camera) || !manager.player) return flights;
  const Transform& head = *manager.player;
  const Transform& body = engine::ParentOf(engine::ParentOf(head));
  const Vec3 headOverBody = head.position() - body.position();
  const std::vector<Vec3> rays = ViewRays(*camera);

  const int count = manager.levels.Count();
  for (int i = 0; i < count; ++i) {
    SceneObject* finished = manager.levels[i].ptr();
    SceneObject* next = manager.levels[(i + 1) % count].ptr();
    if (!finished || !next || finished->transform().childCount() < 3 || next->transform().childCount() < 1) continue;
    const Transform* portal = nullptr;
    for (const Transform* child : finished->transform().children()) {
      if (child->object().name() == "FinalPlatform" && child->childCount() > 0) portal = &child->GetChild(0);
    }
    if (!portal) continue;

    // As the transition builds it: the finished level where it was played, the next one a gap
    // above its top (the first after the last is the same object, moved up: the wrap).
    finished->transform().SetPosition({0, 0, 0});
    const float top = finished->transform().GetChild(2).localScale().y;
    const Vec3 portalAt = portal->position();
    next->transform().SetPosition({0, top + GameManager::kLevelGap, 0});
    std::vector<Shape> colliders;
    std::vector<Shape> seen;
    if (next != finished) CollectSolids(finished->transform(), true, colliders, seen);
    CollectSolids(next->transform(), true, colliders, seen);
    const Vec3 start = next->transform().GetChild(0).position();

    TransitionFlight out;
    out.from = finished->name();
    out.to = next->name();
    out.clearance = std::numeric_limits<float>::max();
    out.clearanceNeeded = NearPlaneReach(*camera);
    // The camera has been on the portal since the snake entered it.
    Transform& rig = follow->transform();
    rig.SetPosition(portalAt + follow->offset);
    Flight flight(rig, *camera, rays);
    flight.Look(camera->transform().position(), colliders, seen, 0.0f, out);
    flight.Follow(portalAt, GameManager::kPlaySmoothSpeed, GameManager::kTransitionHoldSeconds, *follow, colliders,
                  seen, out);
    flight.Follow(start, GameManager::kGlideSmoothSpeed, GameManager::kTransitionGlideSeconds, *follow, colliders, seen,
                  out);
    flight.Follow(start + headOverBody, GameManager::kPlaySmoothSpeed, kSettleSeconds, *follow, colliders, seen, out);
    flights.push_back(out);
  }
  return flights;
}

std::string Describe(const TransitionFlight& f) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%s -> %s: clearance %.2f (%.2f needed, %s), at most %.0f%% of the view (%s, %.2f s)", f.from.c_str(),
                f.to.c_str(), f.clearance, f.clearanceNeeded, f.nearest ? f.nearest->object().name().c_str() : "-",
                f.mostFilled * 100.0f, f.filler ? f.filler->object().name().c_str() : "nothing", f.filledAt);
  return line;
}

}  // namespace snake::levelcheck
