#pragma once
// One live particle of a ParticleEffect, in world space. The renderer draws it as a cube or a quad
// of edge ParticleEffect::SizeOf, turned by Rotation(), in ParticleEffect::ColorOf: both follow
// from its age and are worked out where it is drawn, not for every particle every frame.

#include "common/Color.h"
#include "common/Quat.h"
#include "common/Vec.h"

namespace snake::engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;           // world units per second
  Quat birthRotation;      // as emitted
  Vec3 angularVelocity;    // degrees per second about each world axis, constant
  float startSize = 1.0f;  // edge length when emitted, world units
  ColorF startColor;       // the colour picked when emitted
  float age = 0.0f;        // seconds since it was emitted
  float lifetime = 1.0f;   // seconds it lives

  // A constant turn about a fixed axis has a closed form: worked out only where it is drawn, not
  // for every particle every frame.
  Quat Rotation() const {
    const float speed = angularVelocity.Length();
    if (!(speed > 0.0f)) return birthRotation;
    return (Quat::AngleAxis(speed * age, angularVelocity / speed) * birthRotation).Normalized();
  }
};

}  // namespace snake::engine
