#pragma once
// Moves its object after every frame towards the target's position plus an offset, with a
// critically damped step. The level flow and the finish portal change target and stiffness at
// run time; the velocity carries over, so a retarget sets off from the current motion.

#include "common/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace snake::game {

class CameraFollow : public engine::Component {
 public:
  static inline CameraFollow* ins = nullptr;

  engine::Ref<engine::Transform> target;
  float smoothSpeed = 0.125f;  // multiplier of the frame time that gives the smooth time
  Vec3 offset{};               // added to the target's world position, world units
  Vec3 vel{};                  // velocity of the damped step, world units per second

  ~CameraFollow() override;

  // One follow step from `current` towards `desired` over dt seconds, with the smooth time
  // smoothSpeed x dt; updates `velocity`. The late frame update takes it, and so does the content
  // check that flies the camera along a level transition.
  static Vec3 FollowStep(Vec3 current, Vec3 desired, Vec3& velocity, float smoothSpeed, float dt);

 protected:
  void Created() override;
  void LateFrameUpdate() override;
};

}  // namespace snake::game
