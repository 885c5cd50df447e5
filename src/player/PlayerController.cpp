/*
 * Steers the snake, grows its trail and runs its danger, checkpoint and finish states. FrameUpdate
 * samples the pointer; PhysicsStep turns the drag into motion, drops spheres, probes for ground
 * and heats or cools the colour. On ground the rigid body is driven and carries the head; in the
 * air the head's anchor moves by itself while the trail hangs from the body, and activeHead
 * records which applies. bodySphereList holds the anchor first, then the spheres from oldest to
 * newest. At the portal, takeInput goes off and finish hands movement to PortalEnding's sequence
 * until ResetForNextLevel.
 */
#include "player/PlayerController.h"

#include <cmath>

#include "camera/CameraFollow.h"
#include "camera/detail/CameraShake.h"
#include "common/MathUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/AnimationController.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Require.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "game/detail/CheckpointGate.h"

namespace snake::game {
using engine::Instance;
using engine::ParentOf;
using engine::Require;
using engine::SceneObject;
using engine::services;
using engine::Transform;

namespace {
// Freeze position Z, rotation X and Y: the released snake may tip over in the play plane.
constexpr int kReleasedConstraints = 8 | 16 | 32;
// Freeze position Z and every rotation: the body cannot turn while the head is steered.
constexpr int kSteeringConstraints = 8 | 16 | 32 | 64;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kPortalReach = 0.1f;  // the approach ends within this distance
const char* const kColorProperty = "_Color";

// Child 0 is the part that is seen. The vibration shifts this child and not the member, so spacing
// and ground probes ignore the shaking.
Transform& Visual(SceneObject& member) {
  return member.transform().GetChild(0);
}
engine::MeshRenderer& VisualRenderer(SceneObject& member) {
  return Require<engine::MeshRenderer>(Visual(member).object());
}
}  // namespace

// The anchor is the parent of this component's own transform, so the head must keep a parent;
// reparenting in this class is done to the anchor, never to the head itself.
Transform& PlayerController::HeadAnchor() const {
  return ParentOf(transform());
}

Transform& PlayerController::Body() const {
  return parentRb->transform();
}

// Whole pixels: a width of 1080 gives 108. RestingDeadZone repeats this formula for the drawn
// ring, so change both together.
std::int32_t PlayerController::ScreenDeadZone() const {
  return services.screen.width / 10;
}

void PlayerController::Paint(SceneObject& member, ColorF colour) {
  VisualRenderer(member).material()->SetColor(kColorProperty, colour);
}

// Includes the head, since entry 0 is its anchor.
void PlayerController::PaintChain(ColorF colour) {
  for (auto& member : bodySphereList) Paint(*member, colour);
}

// ---- Start-up and pointer ------------------------------------------------------------------

void PlayerController::BeforeFirstFrame() {
  // The anchor stays at entry 0 from here on. Loops that must spare the head start at 1, and
  // trimming removes at 1.
  deadZone = ScreenDeadZone();
  Transform& anchor = HeadAnchor();
  bodySphereList.Add(&anchor.object());
  prevPos = anchor.position();
  activeHead = &Body();
}

// A release while takeInput is off leaves touchStart set; ResetForNextLevel clears it before input
// comes back.
void PlayerController::FrameUpdate() {
  const engine::Pointer& pointer = services.pointer;
  if (pointer.pressedThisFrame()) pointA = pointer.position();
  if (pointer.held()) {
    touchStart = true;
    pointB = pointer.position();
  }
  if (pointer.releasedThisFrame() && takeInput) ReleaseHandling();
}

// Ends a drag: the vibration stops and its timer restarts, but burstTime is kept, so the heat
// drains gradually in BurstColorTowardsGreen. The whole chain is parented to the body so that it
// moves as one piece.
void PlayerController::ReleaseHandling() {
  if (vibrateSpheres) {
    vibrateTime = 0.0f;
    vibrateSpheres = false;
    for (int i = 1; i < bodySphereList.Count(); ++i) Visual(*bodySphereList[i]).SetLocalPosition({0, 0, 0});
  }
  parentRb->SetVelocity({0, 0, 0});
  parentRb->constraints = kReleasedConstraints;
  prevPos = bodySphereList.Last()->transform().position();
  for (auto& member : bodySphereList) member->transform().SetParent(&Body());
  touchStart = false;
  // Restores the threshold that steering set to 0, so the next drag has to leave the ring again.
  deadZone = ScreenDeadZone();
}

// ---- Steering --------------------------------------------------------------------------------

void PlayerController::PhysicsStep() {
  // A finger resting inside the dead zone neither heats nor cools the snake: heating needs a
  // steering drag and cooling needs touchStart to be false.
  const float dt = services.time.deltaTime();
  if (takeInput) {
    if (touchStart) {
      offset = pointB - pointA;
      const Vec2 dir = offset.ClampedToLength1();
      if (offset.Length() > static_cast<float>(deadZone)) {
        // Runs once per drag, on the step that leaves the dead zone. Setting deadZone to 0 then
        // lets the rest of the drag steer even if the finger comes back near the press point.
        if (deadZone != 0) {
          parentRb->SetAngularVelocity({0, 0, 0});
          deadZone = 0;
          parentRb->constraints = kSteeringConstraints;
          // The trail is detached so that it stays where it was laid while the body moves on.
          for (int i = 1; i < bodySphereList.Count(); ++i) bodySphereList[i]->transform().SetParent(nullptr);
          // The turning rate is fixed by the drag's length at this moment: leaving the zone at 120
          // pixels gives 30 for the whole drag.
          slideMul = (pointB - pointA).Length() * 0.25f;
        }
        if (activeHead != &Body()) {
          HeadAnchor().Translate(Vec3{dir.x, dir.y, 0} * dt * speed);
          // In the air the spheres move with the body, so the spacing is measured from where the
          // newest one is now, not from where it was dropped.
          if (bodySphereList.Count() >= 2) prevPos = bodySphereList.Last()->transform().position();
        } else {
          parentRb->SetVelocity(Vec3{dir.x, dir.y, 0} * speed);
        }
        SnakeMovement();
        Move({dir.x, dir.y, 0});
        BurstColorTowardsRed();
      }
    } else {
      BurstColorTowardsGreen();
    }
  }
  // Stands outside the takeInput test because ReachedFinishPortal turns input off before the dive.
  if (finish) {
    Transform& anchor = HeadAnchor();
    anchor.SetPosition(MoveTowards(anchor.position(), targetPos, dt * speed));
    FinalSnakeMovement();
  }
}

// The angle is measured from straight up, with clockwise negative: a drag up gives 0 and a drag to
// the right gives -90 degrees. slideMul makes the turn quicker for drags that began with a longer
// pull.
void PlayerController::Move(Vec3 dir) {
  const float angle = std::atan2(dir.x, dir.y) * -kDegreesPerRadian;
  targetRot = Quat::Euler(0, 0, angle);
  const float t = rotSpeed * services.time.deltaTime() * slideMul;
  HeadAnchor().SetRotation(Lerp(transform().rotation(), targetRot, t));
}

// ---- Body chain and pool ---------------------------------------------------------------------

void PlayerController::SnakeMovement() {
  // Drops at most one sphere per step, once the head is more than minSphereDis from the last drop.
  // It is placed, turned and painted before it is activated, so it does not appear at its old
  // spot.
  if (Distance(transform().position(), prevPos) > minSphereDis) {
    SceneObject& sphere = GetPooledSphere();
    Transform& anchor = HeadAnchor();
    sphere.transform().SetPosition(anchor.position());
    sphere.transform().SetRotation(anchor.rotation());
    Paint(sphere, c);
    bodySphereList.Add(&sphere);
    sphere.SetActive(true);
    prevPos = anchor.position();
    TrimChainAndClick();
  }
  CheckSphereCollision();
}

// The limit counts the anchor: with bodySphereMax at 20, the 21st entry pushes out the sphere at
// index 1 and leaves the head with 19. Deactivating that sphere is what returns it to the pool.
void PlayerController::TrimChainAndClick() {
  if (bodySphereList.Count() > bodySphereMax) {
    SceneObject& oldest = *bodySphereList[1];
    bodySphereList.RemoveAt(1);
    oldest.SetActive(false);
  }
  clickFX->Play();
}

// The sphere comes back inactive and is not reserved, so the caller must activate it before asking
// for another or it will get the same one. The pool grows when no sphere is free.
SceneObject& PlayerController::GetPooledSphere() {
  for (auto& sphere : pooledSphere) {
    if (!sphere->activeInHierarchy()) return *sphere;
  }
  SceneObject& made = engine::Instantiate(scene(), bodySphere);
  made.SetActive(false);
  pooledSphere.Add(&made);
  return made;
}

// ---- Ground probe ----------------------------------------------------------------------------

void PlayerController::CheckSphereCollision() {
  // One sphere within collisionDis of the ground is enough to support the whole snake, so the
  // search stops at the first hit. Airborne needs a miss from each member in each probe direction.
  auto& physics = scene().System<engine::PhysicsWorld>();
  for (auto& member : bodySphereList) {
    const Vec3 origin = member->transform().position();
    for (const Vec3& direction : kProbeDirections) {
      if (physics.Raycast(origin, direction, collisionDis, collidingLayers)) {
        anySphereOnGround = true;
        Grounded();
        return;
      }
    }
    anySphereOnGround = false;
  }
  if (anySphereOnGround) Grounded();
  else Airborne();
}

void PlayerController::Grounded() {
  // Detaching comes first: the body is about to jump to the anchor, and anything still parented to
  // it would be carried along. Only the anchor is attached again, so the trail stays in place.
  for (auto& member : bodySphereList) member->transform().SetParent(nullptr);
  Transform& anchor = HeadAnchor();
  Transform& body = Body();
  body.SetPosition(anchor.position());
  body.SetRotation(anchor.rotation());
  anchor.SetParent(&body);
  activeHead = &body;
}

void PlayerController::Airborne() {
  Transform& body = Body();
  // The push and the speed limit apply once, on the step that leaves the ground. The clamp removes
  // any downward speed: (3, -2) becomes (1, 0). Later airborne steps leave the velocity to
  // physics.
  if (activeHead != &transform()) {
    parentRb->AddImpulse(-body.up() * liftForceDiv);
    const Vec3 v = parentRb->velocity();
    parentRb->SetVelocity({Clamp(v.x, -1.0f, 1.0f), Clamp(v.y, 0.0f, liftForceDiv), 0.0f});
  }
  for (int i = 1; i < bodySphereList.Count(); ++i) bodySphereList[i]->transform().SetParent(&body);
  activeHead = &transform();
}

// ---- Danger ----------------------------------------------------------------------------------

void PlayerController::BurstColorTowardsRed() {
  // Danger has two stages. burstTime climbs past 1 over burstDuration seconds of steering, then
  // vibrateTime does the same over vibrateDuration and ends the game. With a burstDuration of 4
  // and steps of 0.02 s, each step adds 0.005.
  const float dt = services.time.deltaTime();
  if (!vibrateSpheres) {
    c = burstColor.Evaluate(Clamp01(burstTime));
    burstTime = burstTime + dt / burstDuration;
    PaintChain(c);
    if (burstTime > 1.0f) {
      vibrateSpheres = true;
      Instance(CameraShake::ins).ShakeCamera();
    }
    return;
  }
  PaintChain(c);
  // Two random draws per trail sphere per step, from the shared source: changing their number or
  // order shifts the values that later users of that source receive. The head is left steady.
  for (int i = 1; i < bodySphereList.Count(); ++i) {
    const float rx = services.random.Range(-axisShake.x, axisShake.x);
    const float ry = services.random.Range(-axisShake.y, axisShake.y);
    Visual(*bodySphereList[i]).SetLocalPosition({rx, ry, 0});
  }
  Instance(CameraShake::ins).ShakeCamera();
  vibrateTime = vibrateTime + dt / vibrateDuration;
  if (vibrateTime > 1.0f) {
    takeInput = false;
    Instance(GameManager::ins).GameOver();
    for (auto& member : bodySphereList) {
      Transform& effect = Visual(*member).GetChild(0);
      // The effect is detached before its sphere is deactivated, since a child of an inactive
      // object would not be shown.
      effect.SetParent(nullptr);
      effect.SetLocalScale({1, 1, 1});
      Require<engine::ParticleEffect>(effect.object()).Play();
      member->SetActive(false);
    }
    parentRb->isKinematic = true;
  }
}

// Cools 2.5 times as fast as steering heats: with a burstDuration of 2, full heat drains in 0.8 s.
// The last step may end slightly below 0, where the test above stops it and Clamp01 covers the
// next evaluation.
void PlayerController::BurstColorTowardsGreen() {
  if (!(burstTime > 0.0f)) return;
  const ColorF col = burstColor.Evaluate(Clamp01(burstTime));
  burstTime = burstTime + (services.time.deltaTime() * -2.5f) / burstDuration;
  PaintChain(col);
}

// ---- Checkpoints -----------------------------------------------------------------------------

void PlayerController::ReachedCheckpoint(engine::Collider& col) {
  // Disabled first so that the same gate cannot trigger again.
  col.SetEnabled(false);
  SceneObject& checkpoint = col.object();
  Require<engine::AnimationController>(checkpoint).SetBool("EnableCheckpoint", true);
  Transform& gate = checkpoint.transform();
  for (int post : {1, 2}) {
    Require<engine::MeshRenderer>(CheckpointLamp(gate, post).object()).material()->SetColor(ColorF::Green());
  }
  // Cuts the trail back to the head. Each visual is recentred because a sphere caught in mid-shake
  // would otherwise leave the pool off-centre.
  while (bodySphereList.Count() >= 2) {
    Visual(*bodySphereList[1]).SetLocalPosition({0, 0, 0});
    bodySphereList.RemoveAt(1);
  }
  for (auto& sphere : pooledSphere) sphere->SetActive(false);
}

// ---- Finish portal ---------------------------------------------------------------------------

void PlayerController::ReachedFinishPortal(engine::Collider& col) {
  // The camera target moves to the portal, so the view stays there while the head dives out of
  // sight.
  Instance(CameraFollow::ins).target = &col.transform();
  takeInput = false;
  parentRb->isKinematic = true;
  col.SetEnabled(false);
  targetPos = col.transform().position();
  for (auto& member : bodySphereList) Visual(*member).SetLocalPosition({0, 0, 0});
  // The laid trail must not follow the anchor into the portal, so it is cut loose before the dive
  // moves anything.
  for (int i = 1; i < bodySphereList.Count(); ++i) bodySphereList[i]->transform().SetParent(nullptr);
  StartSequence(PortalEnding());
  finish = true;
}

// Works like SnakeMovement, but puts the sphere at the previous drop point, behind the head, and
// skips the ground probe. Members past the depth limit lose their renderer, not their place in the
// chain. allSpheresDisabled is refreshed only on a drop, which is why DiveStuck exists.
void PlayerController::FinalSnakeMovement() {
  if (!(Distance(transform().position(), prevPos) > minSphereDis)) return;
  SceneObject& sphere = GetPooledSphere();
  sphere.transform().SetPosition(prevPos);
  sphere.transform().SetRotation(transform().rotation());
  bodySphereList.Add(&sphere);
  sphere.SetActive(true);
  prevPos = transform().position();
  TrimChainAndClick();

  for (int i = 0; i < bodySphereList.Count(); ++i) {
    SceneObject& member = *bodySphereList[i];
    if (member.transform().position().z > kPortalDepthLimit) VisualRenderer(member).SetEnabled(false);
    // Children 1 and 2 of the head are hidden from the first drop onwards; ResetForNextLevel shows
    // them again.
    if (i == 0) {
      transform().GetChild(1).object().SetActive(false);
      transform().GetChild(2).object().SetActive(false);
    }
  }
  allSpheresDisabled = CheckMesh();
}

bool PlayerController::CheckMesh() {
  for (auto& member : bodySphereList) {
    if (VisualRenderer(*member).enabled()) return false;
  }
  return true;
}

bool PlayerController::DiveStuck() {
  // Placing the anchor on the target goes through its parent's transform, and the world position
  // read back can miss the target by a rounding error for good (a tilted body, say); where the
  // placing puts it locally is exact.
  const Transform& anchor = HeadAnchor();
  const Vec3 onTarget = anchor.parent() ? anchor.parent()->InverseTransformPoint(targetPos) : targetPos;
  // The second test is the exact opposite of FinalSnakeMovement's condition for a drop, so true
  // means that nothing further can change allSpheresDisabled.
  return anchor.localPosition() == onTarget && !(Distance(transform().position(), prevPos) > minSphereDis);
}

engine::Sequence PlayerController::PortalEnding() {
  // PhysicsStep stops the anchor on the target, but this measures from the head, so the head must
  // sit within kPortalReach of its anchor for the wait to end.
  co_await engine::WaitUntil{[this] { return Distance(transform().position(), targetPos) < kPortalReach; }};
  // PhysicsStep reads targetPos on each step, so moving it is all that starts the second leg, into
  // the screen.
  targetPos.z += kDiveDepth;
  // The chain must be hidden for the dive to end. When the settings cannot hide it (too few drops
  // past the depth limit), the head comes to rest on the dive target with nothing left to drop:
  // end the dive there rather than wait forever; the finish below hides every sphere anyway.
  co_await engine::WaitUntil{[this] { return allSpheresDisabled || DiveStuck(); }};
  while (bodySphereList.Count() >= 2) bodySphereList.RemoveAt(1);
  for (auto& sphere : pooledSphere) sphere->SetActive(false);
  // Cleared before LevelComplete so that PhysicsStep no longer pulls the anchor towards the old
  // portal.
  finish = false;
  Instance(GameManager::ins).LevelComplete();
}

// ---- Next level ------------------------------------------------------------------------------

void PlayerController::ResetForNextLevel() {
  // Undoes the renderer switches of the dive; a reused sphere would otherwise be active but
  // invisible.
  for (auto& sphere : pooledSphere) VisualRenderer(*sphere).SetEnabled(true);
  Require<engine::MeshRenderer>(object()).SetEnabled(true);
  transform().GetChild(1).object().SetActive(true);
  transform().GetChild(2).object().SetActive(true);
  Body().SetRotation(Quat::Euler(0, 0, 0));
  Transform& anchor = HeadAnchor();
  anchor.SetLocalPosition({0, 0, 0});
  anchor.SetLocalRotation(Quat::Euler(0, 0, 0));
  // Read after the anchor is back at its local origin, or the first step could measure a long gap
  // and drop a stray sphere.
  prevPos = anchor.position();
  vibrateSpheres = false;
  vibrateTime = 0.0f;
  parentRb->isKinematic = false;
  // A finger held through the level change begins a new drag from where it is now, instead of
  // steering at once by its distance from the old press point. FrameUpdate then sets pointB and
  // touchStart.
  if (services.pointer.held()) {
    pointA = services.pointer.position();
  } else {
    pointA = {0, 0};
    pointB = {0, 0};
  }
  touchStart = false;
  takeInput = true;
  deadZone = ScreenDeadZone();
}

}  // namespace snake::game
