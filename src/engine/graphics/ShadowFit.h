#pragma once
// Where the sun's shadow map looks: an orthographic view along the light that covers what the
// camera sees of the shadow casters, and reaches back towards the light far enough to take in
// every caster that can throw a shadow into it. Plain math, no GL.
//
// The square it covers is rounded up to whole steps and moved in whole texels, so a camera that
// glides does not make shadow edges crawl from frame to frame.

#include <vector>

#include "common/Mat4.h"
#include "common/Quat.h"
#include "common/Vec.h"

namespace snake::engine {

struct Bounds {
  Vec3 min;
  Vec3 max;

  bool Empty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }
  void Include(Vec3 p);
  void Include(const Bounds& b);
  // The box around a unit-cube primitive (every generated mesh fits [-0.5, 0.5]^3) placed by `model`.
  static Bounds OfUnitCube(const Mat4& model);
  static Bounds None();
};

struct ShadowView {
  Vec3 cameraPosition;
  Quat cameraRotation;
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 1.0f;        // width / height
  float nearClip = 0.3f;
  float reach = 40.0f;    // the far end of the covered part of the view, world units from the camera
  Quat lightRotation;     // the light travels along this rotation's +Z
  int resolution = 1024;  // texels a side
};

struct ShadowFit {
  bool valid = false;      // false when no caster is in view: nothing to draw or look up
  Mat4 viewProjection;     // world to the shadow map's clip space
  float texelSize = 0.0f;  // world units per texel, across the light
  int resolution = 0;      // texels a side
};

ShadowFit FitShadow(const ShadowView& view, const std::vector<Bounds>& casters);

}  // namespace snake::engine
