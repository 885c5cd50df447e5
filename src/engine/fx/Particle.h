#pragma once
// One live particle of a ParticleEffect, in world space. The renderer draws it as a cube or a quad
// of edge `size`, turned by `rotation`, in `color`.

#include "common/Color.h"
#include "common/Quat.h"
#include "common/Vec.h"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;  // world units per second
  Quat rotation;
  Vec3 angularVelocity;  // degrees per second about each world axis
  float size = 1.0f;     // edge length, world units
  ColorF color;
  float age = 0.0f;       // seconds since it was emitted
  float lifetime = 1.0f;  // seconds it lives
};

}  // namespace engine
