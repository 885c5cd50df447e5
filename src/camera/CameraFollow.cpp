#include "camera/CameraFollow.h"

#include "common/MathUtil.h"
#include "engine/services/Services.h"

namespace snake::game {

CameraFollow::~CameraFollow() {
  if (ins == this) ins = nullptr;
}

void CameraFollow::Created() {
  ins = this;
}

Vec3 CameraFollow::FollowStep(Vec3 current, Vec3 desired, Vec3& velocity, float smoothSpeed, float dt) {
  return SmoothDamp(current, desired, velocity, smoothSpeed * dt, dt);
}

void CameraFollow::LateFrameUpdate() {
  const Vec3 desired = target->position() + offset;
  const Vec3 current = transform().position();
  // World space in, local position out: the rig has no parent, or an identity one.
  transform().SetLocalPosition(FollowStep(current, desired, vel, smoothSpeed, engine::services.time.deltaTime()));
}

}  // namespace snake::game
