// Ray casts. The candidates: every body's colliders (bodies are few, and always tested directly),
// and the colliders with objects of their own filed in the cells the ray crosses (RayGrid), or for
// a long ray those whose bounds Bullet's broadphase finds on it. The exact test against each is ours (RayShapes), so
// what a ray starting inside a shape sees is the same for every shape, and the nearest hit does not depend on the order
// candidates come in.

#include <cmath>

#include "engine/physics/RayShapes.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace snake::engine {
namespace {

using bullet::FromBt;
using bullet::ToBt;

class RayQuery : public btBroadphaseRayCallback {
 public:
  RayQuery(const PhysicsWorld::Impl& world, Vec3 origin, Vec3 direction, float length, LayerMask mask)
      : world_(world), origin_(origin), direction_(direction), reach_(length), mask_(mask) {}

  // What Bullet's broadphase walk needs of the ray.
  void ForBroadphase() {
    const float d[3] = {direction_.x, direction_.y, direction_.z};
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = reach_;
  }

  // From the broadphase (a long ray): the colliders with objects of their own. Bodies are tested
  // apart, directly: their bounds there are only brought up to date by the step.
  bool process(const btBroadphaseProxy* proxy) override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object.getUserIndex2() == static_cast<int>(WorldObjectKind::Body)) return true;
    TestOwnObject(*world_.colliders[static_cast<std::size_t>(object.getUserIndex())]);
    return true;
  }

  void TestBody(const BodyRecord& body) {
    if (!(body.layers & mask_.bits)) return;
    const btTransform& pose = body.body->getWorldTransform();
    for (std::size_t i = 0; i < body.children.size(); ++i) {
      const ColliderRecord& c = *world_.colliders[static_cast<std::size_t>(body.children[i])];
      if (!mask_.Contains(c.layer)) continue;
      const btTransform child = pose * body.compound->getChildTransform(static_cast<int>(i));
      Test(c, child, bullet::RotationOf(child), body.component);
    }
  }

  void TestOwnObject(const ColliderRecord& c) {
    if (c.trigger && !world_.settings.queriesHitTriggers) return;
    if (!mask_.Contains(c.layer)) return;
    RigidBody* carrier = c.body >= 0 ? world_.bodies[static_cast<std::size_t>(c.body)]->component : nullptr;
    Test(c, c.object->getWorldTransform(), c.poseRotation, carrier);
  }

  bool found() const { return best_.collider != nullptr; }
  const RayHit& best() const { return best_; }

 private:
  // `rotation` is the pose's, as bullet::RotationOf gives it.
  void Test(const ColliderRecord& c, const btTransform& pose, Quat rotation, RigidBody* carrier) {
    const Vec3 center = FromBt(pose.getOrigin());
    const std::optional<RayShapeHit> hit = c.shape.kind == ColliderShape::Kind::Sphere
                                               ? RaySphere(origin_, direction_, reach_, center, c.radius)
                                               : RayBox(origin_, direction_, reach_, center, rotation, c.halfExtents);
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
  // Length() > 0 exactly when its square is: the root is only needed once there is something to
  // test.
  if (!origin.IsFinite() || !direction.IsFinite() || !(direction.SquaredLength() > 0.0f) || std::isnan(length) ||
      length <= 0.0f) {
    return false;
  }
  if (changesPending) Sync(false);
  const float reach = length < PhysicsWorld::kMaximumRayLength ? length : PhysicsWorld::kMaximumRayLength;
  const RayNeighbourhood& near = rayNeighbourhood;
  if (!near.Answers(origin, reach, mask.bits, rayGrid.version(), bodyChanges)) GatherNeighbourhood(origin, reach, mask);
  // In the air a probe's rays usually have nothing near them: no candidate, no ray to work out.
  if (near.valid && near.slots.empty() && !near.bodiesOnMask) return false;
  return CastAmong(origin, direction, reach, mask, hit);
}

[[gnu::noinline]] bool PhysicsWorld::Impl::CastAmong(Vec3 origin, Vec3 direction, float reach, LayerMask mask,
                                                     RayHit* hit) {
  const Vec3 unit = direction / direction.Length();
  RayQuery query(*this, origin, unit, reach, mask);
  const RayNeighbourhood& near = rayNeighbourhood;
  if (near.valid) {
    for (int slot : near.slots) query.TestOwnObject(*colliders[static_cast<std::size_t>(slot)]);
  } else {
    query.ForBroadphase();
    broadphase.rayTest(ToBt(origin), ToBt(origin + unit * reach), query);
  }
  for (const auto& body : bodies) {
    if (body->added) query.TestBody(*body);
  }
  if (!query.found()) return false;
  if (hit) *hit = query.best();
  return true;
}

[[gnu::noinline]] void PhysicsWorld::Impl::GatherNeighbourhood(Vec3 origin, float reach, LayerMask mask) {
  RayNeighbourhood& near = rayNeighbourhood;
  // Every ray of this length from here stays in this box; a little wider, so rounding never
  // leaves out a cell.
  const float r = reach + 1e-3f;
  const RayGrid::Range cells = RayGrid::RangeOf({origin - Vec3{r, r, r}, origin + Vec3{r, r, r}});
  if (!near.answered || !(near.cells == cells) || near.mask != mask.bits || near.gridVersion != rayGrid.version()) {
    const std::uint64_t visit = ++rayVisits;
    near.slots.clear();
    near.valid = rayGrid.ForEachIn(cells, mask.bits, [this, &near, visit](int slot) {
      ColliderRecord& c = *colliders[static_cast<std::size_t>(slot)];
      if (c.rayVisit == visit) return;
      c.rayVisit = visit;
      near.slots.push_back(slot);
    });
    near.cells = cells;
  }
  near.bodiesOnMask = false;
  for (const auto& body : bodies) near.bodiesOnMask = near.bodiesOnMask || (body->added && (body->layers & mask.bits));
  near.answered = true;
  near.origin = origin;
  near.reach = reach;
  near.mask = mask.bits;
  near.gridVersion = rayGrid.version();
  near.bodyChanges = bodyChanges;
}

}  // namespace snake::engine
