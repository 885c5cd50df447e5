#pragma once
// Jitters its object around the local position it had before the first frame. Every call
// replaces the previous jitter; nothing moves it back afterwards. Sits on the camera below the
// follow rig, so the jitter rides along with the follow.

#include "common/Vec.h"
#include "engine/scene/Component.h"

namespace snake::game {

class CameraShake : public engine::Component {
 public:
  static inline CameraShake* ins = nullptr;

  Vec3 axisShake{};  // largest displacement per axis, world units, 0 or more
  Vec3 startPos{};   // rest position in the parent's space, taken before the first frame

  ~CameraShake() override;
  void ShakeCamera();

 protected:
  void Created() override;
  void BeforeFirstFrame() override;
};

}  // namespace snake::game
