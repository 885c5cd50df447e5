#pragma once
// Draws the live particles of every active particle effect, in world space, after the opaque
// scene: cubes as small lit boxes and quads as flat squares seen from both sides, each shape in
// one instanced call whatever the number of effects. Particles blend with straight alpha and test
// depth without writing it.

#include <vector>

#include "engine/render/detail/GpuMesh.h"

namespace snake::engine {

class Component;
struct RenderFrame;

class ParticlePass {
 public:
  void Build(const std::vector<Component*>& effects);
  void Draw(RenderFrame& frame);

 private:
  std::vector<MeshInstance> cubes_;
  std::vector<MeshInstance> quads_;
};

}  // namespace snake::engine
