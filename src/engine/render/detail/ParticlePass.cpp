#include "engine/render/detail/ParticlePass.h"

#include "engine/fx/ParticleEffect.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/RenderFrame.h"
#include "engine/scene/Component.h"

// Particle effects are simulated in engine/fx; this pass only reads their live particles.

namespace snake::engine {

void ParticlePass::Build(const std::vector<Component*>& effects) {
  cubes_.clear();
  quads_.clear();
  for (Component* c : effects) {
    const auto& effect = static_cast<const ParticleEffect&>(*c);
    using Shape = decltype(effect.shape);
    auto& out = effect.shape == Shape::Quad ? quads_ : cubes_;
    for (const Particle& p : effect.particles()) {
      const float size = effect.SizeOf(p);
      if (!(size > 0.0f) || !p.position.IsFinite()) continue;
      out.push_back({Mat4::TRS(p.position, p.Rotation(), {size, size, size}), effect.ColorOf(p)});
    }
  }
}

void ParticlePass::Draw(RenderFrame& frame) {
  if (cubes_.empty() && quads_.empty()) return;
  Shader* shader = frame.shaders.Get("particle");
  if (!shader) return;
  shader->Use();
  frame.SetCameraAndLight(*shader);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  for (const bool solid : {true, false}) {
    // Fragments are closed cubes: cull their back faces and write depth, or the far faces show
    // through the near ones. Confetti is flat and seen from both sides.
    if (solid) {
      glEnable(GL_CULL_FACE);
      glDepthMask(GL_TRUE);
    } else {
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
    }
    std::vector<MeshInstance>& instances = solid ? cubes_ : quads_;
    if (instances.empty()) continue;
    frame.meshes.Get(solid ? PrimitiveMesh::Box : PrimitiveMesh::Quad)
        .DrawInstances(instances.data(), instances.size());
    ++frame.stats.drawCalls;
    frame.stats.particles += static_cast<int>(instances.size());
  }
  glDepthMask(GL_TRUE);
}

}  // namespace snake::engine
