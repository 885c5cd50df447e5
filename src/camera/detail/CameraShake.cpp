/*
 * Sets the object to startPos plus a fresh random offset within axisShake, so BeforeFirstFrame
 * must have run before the first ShakeCamera.
 */
#include "camera/detail/CameraShake.h"

#include "engine/scene/Transform.h"
#include "engine/services/Services.h"

namespace snake::game {

CameraShake::~CameraShake() {
  // A later instance may have taken ins over; its pointer must survive this one.
  if (ins == this) ins = nullptr;
}

void CameraShake::Created() {
  ins = this;
}

void CameraShake::BeforeFirstFrame() {
  startPos = transform().localPosition();
}

void CameraShake::ShakeCamera() {
  auto& random = engine::services.random;
  const float dx = random.Range(-axisShake.x, axisShake.x);
  const float dy = random.Range(-axisShake.y, axisShake.y);
  const float dz = random.Range(-axisShake.z, axisShake.z);
  transform().SetLocalPosition(startPos + Vec3{dx, dy, dz});
}

}  // namespace snake::game
