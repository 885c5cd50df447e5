#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cmath>

#include "common/Assert.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/Scene.h"

namespace snake::engine {
namespace {

// Contacts inside a body's compound are filtered per child: each collider has its own object's
// layer, and a body may carry colliders on several layers. Shapes we build point at their
// collider record; Bullet calls these for every child pair before testing it.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* first = static_cast<const ColliderRecord*>(a->getUserPointer());
  const auto* second = static_cast<const ColliderRecord*>(b->getUserPointer());
  if (!first || !second) return true;
  return first->world->LayersCollide(first->layer, second->layer);
}

// Decides which broadphase pairs Bullet goes on to test; the collision groups and masks are not
// used for anything else.
class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(const PhysicsWorld::Impl& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return world_.PairWanted(*static_cast<const btCollisionObject*>(a->m_clientObject),
                             *static_cast<const btCollisionObject*>(b->m_clientObject));
  }

 private:
  const PhysicsWorld::Impl& world_;
};

struct PairSide {
  int body = -1;        // the body it belongs to
  bool pushes = false;  // a dynamic body, which contacts move
  bool trigger = false;
  std::uint32_t layers = 0;
};

}  // namespace

std::string PhysicsPlace(const Component& component) {
  return "physics: " + component.TypeName() + " on '" + component.object().Path() + "'";
}

PhysicsWorld::Impl::Impl(Scene& owner) : scene(owner), settings(owner.settings()) {
  world.setGravity(bullet::ToBt(PhysicsWorld::kGravity));
  // Only awake objects (the bodies) get their bounds recomputed each tick; see AddOwnObject.
  world.setForceUpdateAllAabbs(false);
  filter = std::make_unique<OverlapFilter>(*this);
  world.getPairCache()->setOverlapFilterCallback(filter.get());
  gCompoundChildShapePairCallback = &ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) RemoveBody(*b);
  for (auto& c : colliders) RemoveOwnObject(*c);
}

void PhysicsWorld::Impl::Add(Collider& collider) {
  SNAKE_ASSERT_OR(collider.slot_ < 0, "a collider joins a world once", return );
  auto record = std::make_unique<ColliderRecord>();
  record->component = &collider;
  record->sceneObject = &collider.object();
  record->world = this;
  record->slot = static_cast<int>(colliders.size());
  collider.slot_ = record->slot;
  colliders.push_back(std::move(record));
  QueueMembership(collider.slot_);
}

void PhysicsWorld::Impl::Remove(Collider& collider) {
  SNAKE_ASSERT_OR(collider.slot_ >= 0, "only a collider in the world leaves it", return );
  ColliderRecord& c = *colliders[static_cast<std::size_t>(collider.slot_)];
  Detach(c);
  c.inWorld = false;
  c.component = nullptr;
  if (c.btShape) retiredShapes.push_back(std::move(c.btShape));
  collider.slot_ = -1;
}

void PhysicsWorld::Impl::Add(RigidBody& body) {
  SNAKE_ASSERT_OR(body.slot_ < 0, "a rigid body joins a world once", return );
  auto record = std::make_unique<BodyRecord>();
  record->component = &body;
  record->slot = static_cast<int>(bodies.size());
  body.slot_ = record->slot;
  bodies.push_back(std::move(record));
  bodiesRestructured = bodiesMoved = changesPending = true;
  // The colliders at and below it may now belong to it.
  QueueSubtree(body.transform());
}

void PhysicsWorld::Impl::Remove(RigidBody& body) {
  SNAKE_ASSERT_OR(body.slot_ >= 0, "only a rigid body in the world leaves it", return );
  BodyRecord& b = *bodies[static_cast<std::size_t>(body.slot_)];
  RemoveBody(b);
  b.component = nullptr;
  b.wanted = false;
  body.slot_ = -1;
  QueueBodyColliders(b.slot);
}

bool PhysicsWorld::Impl::LayerSetsCollide(std::uint32_t a, std::uint32_t b) const {
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (((a >> layer) & 1u) && (settings.collides[static_cast<std::size_t>(layer)] & b)) return true;
  }
  return false;
}

bool PhysicsWorld::Impl::PairWanted(const btCollisionObject& a, const btCollisionObject& b) const {
  auto describe = [this](const btCollisionObject& o) {
    PairSide side;
    const auto slot = static_cast<std::size_t>(o.getUserIndex());
    if (o.getUserIndex2() == static_cast<int>(WorldObjectKind::Body)) {
      const BodyRecord& body = *bodies[slot];
      side.body = body.slot;
      side.pushes = !body.kinematic;
      side.layers = body.layers;
    } else {
      const ColliderRecord& collider = *colliders[slot];
      side.body = collider.body;
      side.trigger = collider.trigger;
      side.layers = 1u << collider.layer;
    }
    return side;
  };
  const PairSide first = describe(a);
  const PairSide second = describe(b);
  if (first.body >= 0 && first.body == second.body) return false;
  if (!LayerSetsCollide(first.layers, second.layers)) return false;
  if (first.pushes || second.pushes) return true;
  // Nothing here moves by contact: only a trigger met by something a body carries matters.
  return (first.trigger && second.body >= 0) || (second.trigger && first.body >= 0);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Simulate(float fixedDeltaTime) {
  if (!std::isfinite(fixedDeltaTime) || fixedDeltaTime <= 0.0f) return;
  impl_->Tick(fixedDeltaTime);
}

void PhysicsWorld::AfterSimulate() {
  impl_->DeliverTriggerEntries();
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 unitDirection, float length, LayerMask mask, RayHit* hit) {
  return impl_->Raycast(origin, unitDirection, length, mask, hit);
}

std::uint64_t PhysicsWorld::raycastCount() const {
  return impl_->raycasts;
}

}  // namespace snake::engine
