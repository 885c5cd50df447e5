#include "camera/CameraFollow.h"

#include "common/MathUtil.h"
#include "engine/services/Services.h"

namespace game {

CameraFollow::~CameraFollow() {
  if (ins == this) ins = nullptr;
}

void CameraFollow::Created() {
  ins = this;
}

void CameraFollow::LateFrameUpdate() {
  const Vec3 desired = target->position() + offset;
  const Vec3 current = transform().position();
  const float dt = engine::services.time.deltaTime();
  const float smoothTime = smoothSpeed * dt;
  // World space in, local position out: the rig has no parent, or an identity one.
  transform().SetLocalPosition(SmoothDamp(current, desired, vel, smoothTime, dt));
}

}  // namespace game
