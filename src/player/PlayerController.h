#pragma once
// The snake. Sits on the head visual and holds the whole state of the snake: its settings, the
// body chain (index 0 the head anchor, then the body spheres, oldest first), the sphere pool, the
// drag, the ground state and the danger state.
//
// Scene structure, found by parent and child index:
//   body object (parentRb's object)
//     head anchor                      chain index 0
//       head visual (this component)   its child 0 a burst effect, children 1 and 2 decorations
//   body sphere (a copy of bodySphere)
//     sphere visual (child 0)          its child 0 a burst effect

#include <cstdint>

#include "common/Color.h"
#include "common/Quat.h"
#include "common/Vec.h"
#include "engine/fx/Gradient.h"
#include "engine/io/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSettings.h"
#include "engine/time/Sequence.h"

namespace snake::engine {
class AudioSource;
class Collider;
class RigidBody;
}  // namespace snake::engine

namespace snake::game {

class PlayerController : public engine::Component {
 public:
  // Ground probe rays: straight down, then tilted 30 degrees towards +X, -X, +Z and -Z. Fixed world
  // directions, whatever the chain or the body is doing.
  static constexpr Vec3 kProbeDirections[] = {{0.0f, -1.0f, 0.0f},
                                              {0.5f, -0.8660254f, 0.0f},
                                              {-0.5f, -0.8660254f, 0.0f},
                                              {0.0f, -0.8660254f, 0.5f},
                                              {0.0f, -0.8660254f, -0.5f}};
  // The portal dive: the head flies this far into the portal (+Z), and a chain member whose world
  // z passes the depth limit is hidden.
  static constexpr float kDiveDepth = 15.0f;
  static constexpr float kPortalDepthLimit = 0.6f;

  // Snake Variables
  engine::Ref<engine::RigidBody> parentRb;   // the snake's physics body
  engine::Template bodySphere;               // body spheres are copies of it
  float minSphereDis = 0.0f;                 // world units the head travels before a drop
  std::int32_t bodySphereMax = 0;            // longest chain, head anchor included
  engine::Ref<engine::AudioSource> clickFX;  // played at every drop
  engine::Gradient burstColor;               // danger colour ramp over 0..1
  float burstDuration = 0.0f;                // seconds of steering from calm to full danger
  float vibrateDuration = 0.0f;              // seconds the red snake shakes before it bursts
  Vec3 axisShake{};                          // shake half-widths of the sphere visuals (x, y)
  float burstTime = 0.0f;
  float vibrateTime = 0.0f;
  bool vibrateSpheres = false;
  engine::Transform* activeHead = nullptr;  // parentRb's transform (grounded) or this one (airborne)
  engine::List<engine::Ref<engine::SceneObject>> bodySphereList;
  engine::List<engine::Ref<engine::SceneObject>> pooledSphere;
  engine::Ref<engine::RigidBody> toConnectSphere;
  bool anySphereOnGround = true;
  ColorF c{};  // the danger colour given to new spheres

  // General
  bool takeInput = false;                // acts on the pointer only while true
  float speed = 0.0f;                    // world units per second
  float rotSpeed = 0.0f;                 // turning factor of the head
  float collisionDis = 0.0f;             // length of each probe ray
  float liftForceDiv = 0.0f;             // lift impulse on leaving the ground, and its speed cap
  engine::LayerMask collidingLayers{0};  // layers the probe rays can hit
  Vec3 prevPos{};                        // where the distance to the next drop is measured from
  bool finish = false;                   // the head is being pulled into the portal
  Vec3 targetPos{};                      // where the head anchor is pulled while finish holds
  bool allSpheresDisabled = false;
  Vec2 pointA{};  // pointer at the latest press, pixels
  Vec2 pointB{};  // pointer in the latest held frame, pixels
  Vec2 offset{};  // drag vector pointB - pointA
  bool touchStart = false;
  std::int32_t deadZone = 0;  // pixels the drag must exceed before steering
  Quat targetRot{0, 0, 0, 0};
  float slideMul = 0.0f;  // turning multiplier fixed at drag start

  engine::SceneObject& GetPooledSphere();
  void ReachedCheckpoint(engine::Collider& col);
  void ReachedFinishPortal(engine::Collider& col);
  void BurstColorTowardsRed();
  void BurstColorTowardsGreen();
  void ResetForNextLevel();

 protected:
  void BeforeFirstFrame() override;
  void FrameUpdate() override;
  void PhysicsStep() override;

 private:
  friend struct PlayerControllerTestAccess;

  void ReleaseHandling();
  void Move(Vec3 dir);
  void SnakeMovement();
  void CheckSphereCollision();
  void Grounded();
  void Airborne();
  void FinalSnakeMovement();
  // After a drop: the oldest sphere leaves a chain grown past bodySphereMax; the drop clicks.
  void TrimChainAndClick();
  bool CheckMesh();
  engine::Sequence PortalEnding();
  // The dive can no longer hide the chain: the head sits on the dive target and no drop is due.
  bool DiveStuck();

  engine::Transform& HeadAnchor() const;
  engine::Transform& Body() const;
  void Paint(engine::SceneObject& member, ColorF colour);
  void PaintChain(ColorF colour);
  std::int32_t ScreenDeadZone() const;
};

}  // namespace snake::game
