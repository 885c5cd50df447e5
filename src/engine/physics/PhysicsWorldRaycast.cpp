// Ray casts: Bullet's broadphase finds the objects whose bounds the ray crosses; the exact test
// against each collider is ours (RayShapes), so what a ray starting inside a shape sees is the
// same for every shape.

#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayShapes.h"

namespace engine {
namespace {

using bullet::FromBt;
using bullet::ToBt;

class RayQuery : public btBroadphaseRayCallback {
 public:
  RayQuery(const PhysicsWorld::Impl& world, Vec3 origin, Vec3 direction, float length, LayerMask mask)
      : world_(world), origin_(origin), direction_(direction), reach_(length), mask_(mask) {
    const float d[3] = {direction.x, direction.y, direction.z};
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto slot = static_cast<std::size_t>(object.getUserIndex());
    if (object.getUserIndex2() == static_cast<int>(WorldObjectKind::Body)) {
      const BodyRecord& body = *world_.bodies[slot];
      if (!(body.layers & mask_.bits)) return true;
      const btTransform& pose = object.getWorldTransform();
      for (std::size_t i = 0; i < body.children.size(); ++i) {
        const ColliderRecord& c = *world_.colliders[static_cast<std::size_t>(body.children[i])];
        if (!mask_.Contains(c.layer)) continue;
        Test(c, pose * body.compound->getChildTransform(static_cast<int>(i)), body.component);
      }
      return true;
    }
    const ColliderRecord& c = *world_.colliders[slot];
    if (c.trigger && !world_.settings.queriesHitTriggers) return true;
    if (!mask_.Contains(c.layer)) return true;
    RigidBody* carrier = c.body >= 0 ? world_.bodies[static_cast<std::size_t>(c.body)]->component : nullptr;
    Test(c, object.getWorldTransform(), carrier);
    return true;
  }

  bool found() const { return best_.collider != nullptr; }
  const RayHit& best() const { return best_; }

 private:
  void Test(const ColliderRecord& c, const btTransform& pose, RigidBody* carrier) {
    const Vec3 center = FromBt(pose.getOrigin());
    const std::optional<RayShapeHit> hit =
        c.shape.kind == ColliderShape::Kind::Sphere
            ? RaySphere(origin_, direction_, reach_, center, c.radius)
            : RayBox(origin_, direction_, reach_, center, bullet::RotationOf(pose), c.halfExtents);
    if (!hit) return;
    // Equal distances go to the older collider, so the answer never depends on tree order.
    if (found() && (hit->distance > best_.distance || (hit->distance == best_.distance && c.slot > bestSlot_))) return;
    best_ = {c.component, carrier, hit->distance, origin_ + direction_ * hit->distance, hit->normal};
    bestSlot_ = c.slot;
    reach_ = hit->distance;
  }

  const PhysicsWorld::Impl& world_;
  Vec3 origin_;
  Vec3 direction_;
  float reach_;
  LayerMask mask_;
  RayHit best_;
  int bestSlot_ = -1;
};

}  // namespace

bool PhysicsWorld::Impl::Raycast(Vec3 origin, Vec3 direction, float length, LayerMask mask, RayHit* hit) {
  ++raycasts;
  const float directionLength = direction.Length();
  if (!origin.IsFinite() || !direction.IsFinite() || !(directionLength > 0.0f) || std::isnan(length) ||
      length <= 0.0f) {
    return false;
  }
  Sync(false);
  const Vec3 unit = direction / directionLength;
  const float reach = std::fmin(length, PhysicsWorld::kMaximumRayLength);
  RayQuery query(*this, origin, unit, reach, mask);
  broadphase.rayTest(ToBt(origin), ToBt(origin + unit * reach), query);
  if (!query.found()) return false;
  if (hit) *hit = query.best();
  return true;
}

}  // namespace engine
