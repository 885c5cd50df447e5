#pragma once
// One live particle of a ParticleEffect, in world space. The renderer draws it as a cube or a quad
// of edge `size`, turned by Rotation(), in `color`.

#include "common/Color.h"
#include "common/Quat.h"
#include "common/Vec.h"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;  // world units per second
  Quat birthRotation;    // as emitted
  Vec3 angularVelocity;  // degrees per second about each world axis, constant
  float size = 1.0f;     // edge length, world units
  ColorF color;
  float age = 0.0f;       // seconds since it was emitted
  float lifetime = 1.0f;  // seconds it lives

  // A constant turn about a fixed axis has a closed form: worked out only where it is drawn, not
  // for every particle every frame.
  Quat Rotation() const {
    const float speed = angularVelocity.Length();
    if (!(speed > 0.0f)) return birthRotation;
    return (Quat::AngleAxis(speed * age, angularVelocity / speed) * birthRotation).Normalized();
  }
};

}  // namespace engine
