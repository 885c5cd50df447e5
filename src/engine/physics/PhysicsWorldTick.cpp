// One tick: the bodies' state goes into Bullet, Bullet steps once, the results come back into the
// components and transforms, and the trigger overlaps of the tick are compared with the last.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/TriggerAction.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Scene.h"

namespace snake::engine {
namespace {

using bullet::FromBt;
using bullet::ToBt;

// Turns the freeze bits into one multiplier per world axis, 0 for frozen and 1 for free: with only
// kFreezePositionY set it gives {1, 0, 1}. PrepareBody and WriteBack both use it, so a frozen axis
// carries no velocity into the step or out of it.
Vec3 LinearFactor(int constraints) {
  auto free = [constraints](int flag) { return (constraints & flag) ? 0.0f : 1.0f; };
  return {free(RigidBody::kFreezePositionX), free(RigidBody::kFreezePositionY), free(RigidBody::kFreezePositionZ)};
}

Vec3 AngularFactor(int constraints) {
  auto free = [constraints](int flag) { return (constraints & flag) ? 0.0f : 1.0f; };
  return {free(RigidBody::kFreezeRotationX), free(RigidBody::kFreezeRotationY), free(RigidBody::kFreezeRotationZ)};
}

// Bullet damps by (1 - d)^dt per tick; our drag multiplies by 1 / (1 + drag * dt).
float BulletDamping(float drag, float dt) {
  // A negative, infinite or NaN drag counts as no drag.
  if (!std::isfinite(drag) || drag <= 0.0f) return 0.0f;
  // With drag 2 and dt 0.02, kept is 1 / 1.04, about 0.962. Raised to the power 50 that is about
  // 0.14, so d is about 0.86, and Bullet's (1 - d)^0.02 gives 0.962 again.
  const float kept = 1.0f / (1.0f + drag * dt);
  return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
}

// Bullet can keep contact points for shapes that are near but still apart, so a manifold alone
// proves nothing. Only a negative distance, real penetration, counts; exactly 0 does not.
bool Touching(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    if (manifold.getContactPoint(i).getDistance() < 0.0f) return true;
  }
  return false;
}

}  // namespace

// The order matters: Sync may rebuild bodies or take them out, so `added` is read only after it,
// and WriteBack needs the beforeTick pose that PrepareBody saves. New trigger entries are only
// collected here; DeliverTriggerEntries hands them out.
void PhysicsWorld::Impl::Tick(float dt) {
  Sync(true);
  for (auto& record : bodies) {
    if (record->added) PrepareBody(*record, dt);
  }
  // Our own fixed step: Bullet's variable-step form runs exactly one internal step of dt.
  world.stepSimulation(dt, 0, dt);
  for (auto& record : bodies) {
    if (record->added) WriteBack(*record);
  }
  CollectTriggerOverlaps();
}

void PhysicsWorld::Impl::PrepareBody(BodyRecord& b, float dt) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  b.beforeTick = body.getWorldTransform();
  b.held = false;
  if (b.poseInvalid) {
    rb.scene().faults().Report(PhysicsPlace(rb),
                               "its position or rotation is not a finite number; it is put back where it was");
    Transform& t = rb.transform();
    t.SetPositionAndRotation(b.objectPosition, b.objectRotation);
    b.objectPosition = t.position();
    b.objectRotation = t.rotation();
    b.poseInvalid = false;
    b.held = true;
  }
  if (b.kinematic) {
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
    rb.queuedImpulse_ = {};
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    return;
  }

  if (!rb.velocity_.IsFinite() || !rb.angularVelocity_.IsFinite() || !rb.queuedImpulse_.IsFinite()) {
    rb.scene().faults().Report(PhysicsPlace(rb),
                               "its velocity or impulse is not a finite number; it is held where it was");
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
    rb.queuedImpulse_ = {};
    b.held = true;
  }

  const Vec3 linear = b.held ? Vec3{} : LinearFactor(rb.constraints);
  const Vec3 angular = b.held ? Vec3{} : AngularFactor(rb.constraints);
  body.setLinearFactor(ToBt(linear));
  body.setAngularFactor(ToBt(angular));
  // The damping needs two powers; they change only with the drags.
  if (rb.drag != b.dampingDrag || rb.angularDrag != b.dampingAngularDrag || dt != b.dampingTick) {
    b.dampingDrag = rb.drag;
    b.dampingAngularDrag = rb.angularDrag;
    b.dampingTick = dt;
    b.linearDamping = BulletDamping(rb.drag, dt);
    b.angularDamping = BulletDamping(rb.angularDrag, dt);
  }
  body.setDamping(b.linearDamping, b.angularDamping);
  body.setGravity(rb.useGravity ? ToBt(PhysicsWorld::kGravity) : btVector3(0, 0, 0));
  body.setLinearVelocity(ToBt(Scale(rb.velocity_, linear)));
  body.setAngularVelocity(ToBt(Scale(rb.angularVelocity_, angular)));
  if (rb.queuedImpulse_ != Vec3{}) body.applyCentralImpulse(ToBt(rb.queuedImpulse_));
  rb.queuedImpulse_ = {};
}

void PhysicsWorld::Impl::WriteBack(BodyRecord& b) {
  if (b.kinematic) return;
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  btTransform now = body.getWorldTransform();
  const Vec3 velocity = FromBt(body.getLinearVelocity());
  const Vec3 angularVelocity = FromBt(body.getAngularVelocity());
  if (!b.held && !(bullet::IsFinite(now) && velocity.IsFinite() && angularVelocity.IsFinite())) {
    rb.scene().faults().Report(PhysicsPlace(rb),
                               "the simulation gave it a state that is not finite; it is held where it was");
    b.held = true;
  }
  if (b.held) {
    body.setCenterOfMassTransform(b.beforeTick);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
    b.held = false;
    return;
  }

  // Frozen axes stay exactly where they were, not merely close: rounding in the integrator
  // would otherwise creep along them over thousands of ticks.
  const int constraints = rb.constraints;
  btVector3 origin = now.getOrigin();
  const btVector3& before = b.beforeTick.getOrigin();
  if (constraints & RigidBody::kFreezePositionX) origin.setX(before.x());
  if (constraints & RigidBody::kFreezePositionY) origin.setY(before.y());
  if (constraints & RigidBody::kFreezePositionZ) origin.setZ(before.z());
  now.setOrigin(origin);
  if ((constraints & RigidBody::kFreezeRotation) == RigidBody::kFreezeRotation) now.setBasis(b.beforeTick.getBasis());
  if (!(now == body.getWorldTransform())) body.setCenterOfMassTransform(now);

  rb.velocity_ = Scale(velocity, LinearFactor(constraints));
  rb.angularVelocity_ = Scale(angularVelocity, AngularFactor(constraints));

  if (now == b.beforeTick) return;
  Transform& t = rb.transform();
  writingBack = &rb;
  if (now.getBasis() == b.beforeTick.getBasis()) {
    // Not turned: only the origin of now * toObject, worked out as that product works it out.
    t.SetPosition(FromBt(now(b.toObject.getOrigin())));
  } else {
    const btTransform objectPose = now * b.toObject;
    t.SetPositionAndRotation(FromBt(objectPose.getOrigin()), bullet::RotationOf(objectPose));
  }
  writingBack = nullptr;
  b.objectPosition = t.position();
  b.objectRotation = t.rotation();
  // The body's bounds in the broadphase are brought up to date by the next step, before it looks
  // for pairs; nothing asks them in between (ray casts test bodies directly).
}

void PhysicsWorld::Impl::CollectTriggerOverlaps() {
  scratch.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    if (!Touching(manifold)) continue;
    // Either side may be the trigger, and two triggers can each report the other, so both orders
    // are tried.
    AddTriggerPair(*manifold.getBody0(), *manifold.getBody1());
    AddTriggerPair(*manifold.getBody1(), *manifold.getBody0());
  }
  // unique and set_difference both need sorted input. If the last tick had (1, 4) and this one has
  // (1, 4) and (2, 4), only (2, 4) becomes an entry; a pair that parts and meets again enters
  // anew.
  std::sort(scratch.begin(), scratch.end());
  scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
  entries.clear();
  std::set_difference(scratch.begin(), scratch.end(), overlaps.begin(), overlaps.end(), std::back_inserter(entries));
  overlaps.swap(scratch);
}

void PhysicsWorld::Impl::AddTriggerPair(const btCollisionObject& toucher, const btCollisionObject& trigger) {
  if (trigger.getUserIndex2() != static_cast<int>(WorldObjectKind::Collider)) return;
  const ColliderRecord& t = *colliders[static_cast<std::size_t>(trigger.getUserIndex())];
  if (!t.trigger) return;
  const auto slot = static_cast<std::size_t>(toucher.getUserIndex());
  // A compound's object carries its body's slot; a collider with its own object carries a collider
  // slot, from which the carrying body is looked up.
  const int body = toucher.getUserIndex2() == static_cast<int>(WorldObjectKind::Body) ? static_cast<int>(slot)
                                                                                      : colliders[slot]->body;
  // Colliders without a body enter nothing, and a body does not enter its own triggers.
  if (body < 0 || body == t.body) return;
  scratch.push_back({body, t.slot});
}

void PhysicsWorld::Impl::DeliverTriggerEntries() {
  // Handlers may disable triggers, move bodies or cast rays; each entry is checked as it goes out.
  std::vector<TriggerPair> pending;
  // Taken out first, so the loop does not depend on `entries` while handlers run, and each entry
  // goes out at most once.
  pending.swap(entries);
  for (const TriggerPair& e : pending) {
    RigidBody* body = bodies[static_cast<std::size_t>(e.body)]->component;
    Collider* trigger = colliders[static_cast<std::size_t>(e.collider)]->component;
    if (!body || !trigger || !body->IsActiveAndEnabled() || !trigger->IsActiveAndEnabled()) continue;
    // The trigger's own actions first: the body may switch the trigger off when told.
    for (const auto& c : trigger->object().components()) {
      auto* action = dynamic_cast<TriggerAction*>(c.get());
      // Asked at each action's turn, because an earlier action may have switched this one off.
      if (action && action->IsActiveAndEnabled())
        scene.Guarded(*action, "trigger action", [action] { action->Fire(); });
    }
    scene.DeliverTriggerEntry(body->object(), *trigger);
  }
}

}  // namespace snake::engine
