#pragma once
// Reaches the controller's private operations for the behaviours that cannot be seen from the
// frame loop alone. Each call runs as it would inside a physics step: the delta time it reads is
// the fixed step, and no simulation follows it.

#include "engine/services/Services.h"
#include "player/PlayerController.h"

namespace snake::game {

struct PlayerControllerTestAccess {
  static void PhysicsStep(PlayerController& pc) {
    InStep([&] { pc.PhysicsStep(); });
  }
  static void Move(PlayerController& pc, Vec3 dir) {
    InStep([&] { pc.Move(dir); });
  }
  static void SnakeMovement(PlayerController& pc) {
    InStep([&] { pc.SnakeMovement(); });
  }
  static void CheckSphereCollision(PlayerController& pc) {
    InStep([&] { pc.CheckSphereCollision(); });
  }
  static void FinalSnakeMovement(PlayerController& pc) {
    InStep([&] { pc.FinalSnakeMovement(); });
  }
  static bool CheckMesh(PlayerController& pc) { return pc.CheckMesh(); }

 private:
  template <class Fn>
  static void InStep(Fn&& work) {
    engine::services.time.SetInPhysicsStep(true);
    work();
    engine::services.time.SetInPhysicsStep(false);
  }
};

}  // namespace snake::game
