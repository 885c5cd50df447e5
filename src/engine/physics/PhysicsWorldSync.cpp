// Bringing Bullet up to date with the scene: which colliders are in the world and which body
// carries each, where everything is, and the bodies' compounds and mass properties.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Assert.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Scene.h"

namespace snake::engine {
namespace {

using bullet::FromBt;
using bullet::ToBt;

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float Volume(const ColliderRecord& c) {
  if (c.shape.kind == ColliderShape::Kind::Sphere) {
    return 4.0f / 3.0f * std::numbers::pi_v<float> * c.radius * c.radius * c.radius;
  }
  return 8.0f * c.halfExtents.x * c.halfExtents.y * c.halfExtents.z;
}

bool Finite(Vec3 p, Quat q) {
  return p.IsFinite() && q.IsFinite();
}

float UsableMass(const RigidBody& body) {
  if (std::isfinite(body.mass) && body.mass > 0.0f) return body.mass;
  body.scene().faults().Report(PhysicsPlace(body),
                               "mass " + std::to_string(body.mass) + " is not a positive number; using 1");
  return 1.0f;
}

}  // namespace

RelativePose PoseRelativeTo(const Transform& t, const Transform& ancestor, Vec3 point) {
  RelativePose pose{point, Quat::Identity()};
  for (const Transform* at = &t; at && at != &ancestor; at = at->parent()) {
    pose.position = at->localPosition() + at->localRotation() * Scale(at->localScale(), pose.position);
    pose.rotation = at->localRotation() * pose.rotation;
  }
  pose.position = Scale(ancestor.lossyScale(), pose.position);
  return pose;
}

void PhysicsWorld::Impl::Sync(bool beforeTick) {
  if (!beforeTick && !changesPending) return;
  changesPending = false;
  const bool bodiesChanged = bodiesRestructured || bodiesMoved;
  SyncBodies(beforeTick);
  SyncMembership(beforeTick);
  if (bodiesChanged) SyncBodyPoses();
  // Poses queued while these ran (a body put back) wait for the next sync, as they always have.
  queueScratch.swap(poseQueue);
  std::sort(queueScratch.begin(), queueScratch.end());
  for (int slot : queueScratch) {
    ColliderRecord& c = *colliders[static_cast<std::size_t>(slot)];
    c.poseQueued = false;
    if (c.component && c.inWorld) SyncPose(c);
  }
  queueScratch.clear();
  RebuildBodies();
}

void PhysicsWorld::Impl::QueueMembership(int slot) {
  SNAKE_ASSERT_OR(slot >= 0, "only a collider in the world says it changed", return );
  ColliderRecord& c = *colliders[static_cast<std::size_t>(slot)];
  if (c.membershipQueued) return;
  c.membershipQueued = true;
  membershipQueue.push_back(slot);
  changesPending = true;
}

void PhysicsWorld::Impl::NoteFieldsChanged(int slot) {
  SNAKE_ASSERT_OR(slot >= 0, "only a collider in the world says its fields changed", return );
  colliders[static_cast<std::size_t>(slot)]->fieldsChanged = true;
  QueueMembership(slot);
}

void PhysicsWorld::Impl::NoteMoved(int slot) {
  SNAKE_ASSERT_OR(slot >= 0, "only a collider in the world says it moved", return );
  ColliderRecord& c = *colliders[static_cast<std::size_t>(slot)];
  // Out of the world its pose is read when it joins. (A move of the body carrying it as a whole
  // never comes here: Collider::TransformChanged settles that.)
  if (c.poseQueued || !c.inWorld) return;
  c.poseQueued = true;
  poseQueue.push_back(slot);
  changesPending = true;
}

void PhysicsWorld::Impl::QueueBodyColliders(int bodySlot) {
  for (auto& record : colliders) {
    if (record->component && record->body == bodySlot) QueueMembership(record->slot);
  }
}

void PhysicsWorld::Impl::QueueSubtree(Transform& t) {
  for (const auto& component : t.object().components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (collider && collider->slot_ >= 0 && colliders[static_cast<std::size_t>(collider->slot_)]->component == collider)
      QueueMembership(collider->slot_);
  }
  for (Transform* child : t.children()) QueueSubtree(*child);
}

int PhysicsWorld::Impl::NearestBody(const Collider& collider) const {
  // Collider::attachedRigidbody, asked of the few bodies this world has instead of every
  // component up the hierarchy: a collider in the world has only active objects above it, whose
  // bodies have all joined, and an object's first body joined first.
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    for (const auto& record : bodies) {
      const RigidBody* body = record->component;
      if (!body || &body->transform() != t) continue;
      if (!body->enabled()) break;  // the first body of the object decides, as GetComponent finds it
      return record->slot;
    }
  }
  return -1;
}

void PhysicsWorld::Impl::SyncBodies(bool readFields) {
  if (!bodiesRestructured && !readFields) return;
  for (auto& record : bodies) {
    BodyRecord& b = *record;
    if (!b.component) continue;
    const RigidBody& rb = *b.component;
    if (bodiesRestructured) {
      const bool wanted = rb.IsActiveAndEnabled();
      if (wanted != b.wanted) {
        b.wanted = wanted;
        b.dirty = true;
      }
    }
    if (readFields && b.added && (rb.isKinematic != b.kinematic || UsableMass(rb) != b.mass)) b.dirty = true;
  }
  bodiesRestructured = false;
}

void PhysicsWorld::Impl::SyncMembership(bool beforeTick) {
  if (membershipQueue.empty()) return;
  // Slot order, as the world was always built: two identical runs hand Bullet the same calls.
  queueScratch.swap(membershipQueue);
  std::sort(queueScratch.begin(), queueScratch.end());
  for (int slot : queueScratch) {
    ColliderRecord& c = *colliders[static_cast<std::size_t>(slot)];
    c.membershipQueued = false;
    if (c.component) SyncMembership(c, beforeTick);
  }
  queueScratch.clear();
}

void PhysicsWorld::Impl::SyncMembership(ColliderRecord& c, bool beforeTick) {
  const bool fresh = !c.btShape;
  const bool inWorld = c.component->IsActiveAndEnabled();
  const int body = inWorld ? NearestBody(*c.component) : -1;
  const int layer = c.sceneObject->layer();
  // Out of the world (a level not reached yet) a collider's fields matter only once it joins,
  // and they are read then: the component itself is not touched until that happens.
  const bool joins = inWorld && !c.inWorld;
  if (!inWorld && !c.inWorld && !fresh) return;
  const bool readFields = fresh || joins || (beforeTick && c.fieldsChanged);
  const Collider& collider = *c.component;
  bool trigger = c.trigger;
  ColliderShape shape = c.shape;
  Vec3 center = c.center;
  if (readFields) {
    trigger = collider.isTrigger;
    shape = collider.LocalShape();
    center = collider.center;
    c.fieldsChanged = false;
  } else if (c.fieldsChanged) {
    QueueMembership(c.slot);  // taken up before the next tick
  }
  if (!fresh && inWorld == c.inWorld && body == c.body && layer == c.layer && trigger == c.trigger &&
      shape == c.shape && center == c.center) {
    return;
  }
  Detach(c);
  c.inWorld = inWorld;
  c.body = body;
  c.layer = layer;
  c.trigger = trigger;
  c.shape = shape;
  c.center = center;
  Attach(c);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& c) {
  if (!c.inWorld) return;
  if (c.InCompound()) {
    BodyRecord& b = *bodies[static_cast<std::size_t>(c.body)];
    b.children.erase(std::find(b.children.begin(), b.children.end(), c.slot));
    b.dirty = true;
    if (c.component) c.component->carrier_ = nullptr;
  } else {
    RemoveOwnObject(c);
  }
}

void PhysicsWorld::Impl::Attach(ColliderRecord& c) {
  const Transform& t = c.component->transform();
  c.scale = t.lossyScale();
  BuildShape(c);
  if (!c.inWorld) return;
  if (c.InCompound()) {
    BodyRecord& b = *bodies[static_cast<std::size_t>(c.body)];
    const RelativePose pose = PoseRelativeTo(t, b.component->transform(), c.center);
    if (Finite(pose.position, pose.rotation)) {
      c.position = pose.position;
      c.rotation = pose.rotation;
    }
    // In slot order, as the compound is built.
    b.children.insert(std::lower_bound(b.children.begin(), b.children.end(), c.slot), c.slot);
    b.dirty = true;
    c.component->carrier_ = &b.component->transform();
  } else {
    AddOwnObject(c);
  }
}

void PhysicsWorld::Impl::BuildShape(ColliderRecord& c) {
  const Vec3 scale = Abs(c.scale);
  Vec3 size = c.shape.size;
  float radius = c.shape.radius;
  const bool bad = c.shape.kind == ColliderShape::Kind::Box
                       ? !(size.IsFinite() && size.x >= 0 && size.y >= 0 && size.z >= 0)
                       : !(std::isfinite(radius) && radius >= 0);
  if (bad) {
    c.component->scene().faults().Report(PhysicsPlace(*c.component),
                                         "its size is negative or not a number; using its magnitude, or 0");
    size = size.IsFinite() ? Abs(size) : Vec3{};
    radius = std::isfinite(radius) ? std::fabs(radius) : 0.0f;
  }
  const bool sphere = c.shape.kind == ColliderShape::Kind::Sphere;
  const float builtRadius = sphere ? radius * std::max({scale.x, scale.y, scale.z}) : 0.0f;
  const Vec3 builtHalfExtents = sphere ? Vec3{builtRadius, builtRadius, builtRadius} : Scale(size, scale) * 0.5f;
  // A collider that joins a body again (a pooled sphere, say) keeps the shape it had.
  const int type = sphere ? SPHERE_SHAPE_PROXYTYPE : BOX_SHAPE_PROXYTYPE;
  if (c.btShape && c.btShape->getShapeType() == type && builtRadius == c.radius && builtHalfExtents == c.halfExtents) {
    return;
  }
  if (c.btShape) retiredShapes.push_back(std::move(c.btShape));
  c.radius = builtRadius;
  c.halfExtents = builtHalfExtents;
  if (sphere) c.btShape = std::make_unique<btSphereShape>(c.radius);
  else c.btShape = std::make_unique<btBoxShape>(ToBt(c.halfExtents));
  c.btShape->setUserPointer(&c);
}

void PhysicsWorld::Impl::AddOwnObject(ColliderRecord& c) {
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.btShape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setUserIndex(c.slot);
  o.setUserIndex2(static_cast<int>(WorldObjectKind::Collider));
  const Transform& t = c.component->transform();
  const Vec3 position = t.TransformPoint(c.center);
  const Quat rotation = t.rotation();
  if (Finite(position, rotation)) {
    c.position = position;
    c.rotation = rotation;
  }
  o.setWorldTransform(ToBt(c.position, c.rotation));
  c.poseRotation = bullet::RotationOf(o.getWorldTransform());
  // Asleep, Bullet leaves its bounds alone every tick; ours are set when a sync moves it. Pairs
  // with a body are still tested: the bodies never sleep.
  o.forceActivationState(ISLAND_SLEEPING);
  // Into the broadphase as Bullet's own addCollisionObject files it, but not into the world's list
  // of objects (see the top of PhysicsWorldImpl.h).
  btVector3 low;
  btVector3 high;
  c.btShape->getAabb(o.getWorldTransform(), low, high);
  o.setBroadphaseHandle(broadphase.createProxy(low, high, c.btShape->getShapeType(), &o,
                                               btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter,
                                               &dispatcher));
  c.objectAdded = true;
  rayGrid.Place(c.slot, 1u << c.layer, OwnObjectBounds(c));
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderRecord& c) {
  if (!c.objectAdded) return;
  btBroadphaseProxy* proxy = c.object->getBroadphaseHandle();
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  broadphase.destroyProxy(proxy, &dispatcher);
  c.object->setBroadphaseHandle(nullptr);
  c.objectAdded = false;
  rayGrid.Remove(c.slot);
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRecord& c) {
  c.object->setWorldTransform(ToBt(c.position, c.rotation));
  c.poseRotation = bullet::RotationOf(c.object->getWorldTransform());
  world.updateSingleAabb(c.object.get());
  rayGrid.Place(c.slot, 1u << c.layer, OwnObjectBounds(c));
}

RayGrid::Box PhysicsWorld::Impl::OwnObjectBounds(const ColliderRecord& c) const {
  // Bullet's bounds of the shape (they hold its collision margin too): never smaller than it.
  btVector3 low;
  btVector3 high;
  c.btShape->getAabb(c.object->getWorldTransform(), low, high);
  return {FromBt(low), FromBt(high)};
}

void PhysicsWorld::Impl::SyncBodyPoses() {
  bodiesMoved = false;
  for (auto& record : bodies) {
    BodyRecord& b = *record;
    if (!b.component || !b.wanted) continue;
    const Transform& t = b.component->transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    if (position == b.objectPosition && rotation == b.objectRotation) continue;
    if (!Finite(position, rotation)) {
      b.poseInvalid = true;  // the next tick reports it and puts the object back
      continue;
    }
    b.poseInvalid = false;
    b.objectPosition = position;
    b.objectRotation = rotation;
    if (b.added && !b.dirty) PlaceBody(b);
  }
}

void PhysicsWorld::Impl::SyncPose(ColliderRecord& c) {
  const Transform& t = c.component->transform();
  const Vec3 scale = t.lossyScale();
  const bool rescaled = scale != c.scale;
  if (rescaled) {
    c.scale = scale;
    BuildShape(c);
  }
  if (c.InCompound()) {
    BodyRecord& b = *bodies[static_cast<std::size_t>(c.body)];
    const RelativePose pose = PoseRelativeTo(t, b.component->transform(), c.center);
    const bool movedInBody = pose.position != c.position || pose.rotation != c.rotation;
    if (movedInBody && Finite(pose.position, pose.rotation)) {
      c.position = pose.position;
      c.rotation = pose.rotation;
    }
    if (rescaled || movedInBody) b.dirty = true;
    return;
  }
  if (rescaled) {
    RemoveOwnObject(c);
    AddOwnObject(c);
    return;
  }
  const Vec3 position = t.TransformPoint(c.center);
  const Quat rotation = t.rotation();
  if (position == c.position && rotation == c.rotation) return;
  if (!Finite(position, rotation)) {
    c.component->scene().faults().Report(PhysicsPlace(*c.component),
                                         "its position or rotation is not a finite number; it stays where it was");
    return;
  }
  c.position = position;
  c.rotation = rotation;
  PlaceOwnObject(c);
}

void PhysicsWorld::Impl::PlaceBody(BodyRecord& b) {
  // Its bounds in the broadphase wait for the step, which brings every body's up to date before it
  // looks for pairs (bodies never sleep); ray casts test bodies directly, not by those bounds.
  b.body->setCenterOfMassTransform(ToBt(b.objectPosition, b.objectRotation) * b.principal);
}

void PhysicsWorld::Impl::RebuildBodies() {
  for (auto& record : bodies) {
    if (record->dirty) RebuildBody(*record);
  }
  retiredShapes.clear();
}

void PhysicsWorld::Impl::RemoveBody(BodyRecord& b) {
  if (!b.added) return;
  world.removeRigidBody(b.body.get());
  b.added = false;
  ++bodyChanges;
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
  b.dirty = false;
  if (!b.component || !b.wanted) {
    RemoveBody(b);
    return;
  }
  RigidBody& rb = *b.component;

  const std::uint32_t layersBefore = b.layers;
  b.layers = 0;
  for (int slot : b.children) b.layers |= 1u << colliders[static_cast<std::size_t>(slot)]->layer;
  // A body whose kind and layers stay stays in the world with its pairs: Bullet drops the contact
  // state of the old shape by itself, and a flying snake, whose compound changes every tick, then
  // costs no allocation. Otherwise it goes out and back in, so Bullet files it anew and the
  // overlap filter sees every pair again.
  // Bullet's own tree of the children pays from about two dozen (PhysicsWorld.h); a compound that
  // crosses that count is made anew, and the body filed anew with it.
  const bool tree = static_cast<int>(b.children.size()) >= PhysicsWorld::kCompoundTreeFrom;
  std::unique_ptr<btCompoundShape> retired;
  if (b.compound && (b.compound->getDynamicAabbTree() != nullptr) != tree) retired = std::move(b.compound);
  const bool stays = b.added && !retired && rb.isKinematic == b.kinematic && b.layers == layersBefore;
  if (!stays) RemoveBody(b);

  const float mass = UsableMass(rb);
  if (!b.compound) b.compound = std::make_unique<btCompoundShape>(tree, static_cast<int>(b.children.size()));
  btCompoundShape* compound = b.compound.get();
  while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
  std::vector<btScalar>& masses = massScratch;
  masses.clear();
  float totalVolume = 0.0f;
  for (int slot : b.children) {
    const ColliderRecord& c = *colliders[static_cast<std::size_t>(slot)];
    compound->addChildShape(ToBt(c.position, c.rotation), c.btShape.get());
    masses.push_back(Volume(c));
    totalVolume += masses.back();
  }
  btTransform principal = btTransform::getIdentity();
  // A body without solid colliders still moves; it turns like a ball of half a unit.
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
  if (!b.children.empty()) {
    for (btScalar& m : masses) {
      m = totalVolume > 0.0f ? mass * m / totalVolume : mass / static_cast<float>(masses.size());
    }
    compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // Children move into the principal frame, where Bullet keeps the body.
    const btTransform toPrincipal = principal.inverse();
    const int count = compound->getNumChildShapes();
    for (int i = 0; i < count; ++i) {
      compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), i + 1 == count);
    }
  }
  b.principal = principal;
  b.toObject = principal.inverse();

  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
    b.body = std::make_unique<btRigidBody>(info);
  } else {
    b.body->setCollisionShape(compound);
  }

  btRigidBody& body = *b.body;
  const bool kinematic = rb.isKinematic;
  if (kinematic && !b.kinematic) {
    // Made kinematic, the body stops: from now on only transform writes move it.
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
  }
  if (kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
  }
  body.updateInertiaTensor();
  // Gravity is ours to set per body; no gyroscopic terms, which would turn frozen axes.
  body.setFlags(BT_DISABLE_WORLD_GRAVITY);
  body.setUserIndex(b.slot);
  body.setUserIndex2(static_cast<int>(WorldObjectKind::Body));
  // Never asleep: the game moves bodies by writing velocities and transforms at any time.
  body.forceActivationState(DISABLE_DEACTIVATION);
  body.setCenterOfMassTransform(ToBt(b.objectPosition, b.objectRotation) * principal);
  body.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(rb.velocity_));
  body.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
  b.kinematic = kinematic;
  b.mass = mass;
  if (stays) {
    // The pairs stay; their compound algorithms see the shape's new revision and drop the
    // contacts of the old children on their next test.
    world.updateSingleAabb(&body);
  } else {
    // Explicit group and mask: left to itself Bullet files a kinematic body with the statics, and
    // it would never meet a static trigger. Which pairs are tested is the overlap filter's call.
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  body.setGravity(rb.useGravity && !kinematic ? ToBt(PhysicsWorld::kGravity) : btVector3(0, 0, 0));
  b.added = true;
  ++bodyChanges;
}

}  // namespace snake::engine
