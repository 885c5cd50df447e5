#pragma once
// Draws the mesh renderers. Renderers whose mesh and material state agree in everything but the
// main colour form one batch, drawn as instances of a single call with a model matrix and colour
// each: a hundred spheres of one material cost one draw call. Translucent renderers (main colour
// alpha below 1) are drawn after the opaque ones, farthest first, without writing depth. The
// opaque ones also cast the sun's shadows: their depth is drawn one call per mesh.

#include <cstdint>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/ShadowFit.h"
#include "engine/render/detail/GpuMesh.h"

namespace snake::engine {

class Material;
class MeshRenderer;
class Shader;
struct RenderFrame;

class MeshPass {
 public:
  void Build(const std::vector<MeshRenderer*>& renderers, const RenderFrame& frame);
  void DrawOpaque(RenderFrame& frame);
  void DrawTranslucent(RenderFrame& frame);
  // Every opaque instance with the shader in use (its uViewProjection set by the caller).
  void DrawDepth(RenderFrame& frame) const;
  // The world box of each opaque instance built this frame.
  const std::vector<Bounds>& casterBounds() const { return casterBounds_; }

  // Whether two materials may share a batch: same shader, texture and properties but "_Color".
  static bool SameBatchState(const Material& a, const Material& b);

 private:
  struct Batch {
    PrimitiveMesh mesh;
    const Material* material;  // the first renderer's: shader, texture and uniforms come from it
    Shader* shader;
    std::uint64_t stateHash;
    std::vector<MeshInstance> instances;
  };
  struct Translucent {
    float depth;
    std::size_t batch;  // into translucentKinds_
    MeshInstance instance;
  };
  std::size_t FindOrAddBatch(std::vector<Batch>& batches, PrimitiveMesh mesh, const Material& material, Shader* shader);
  void DrawBatch(RenderFrame& frame, const Batch& batch, const MeshInstance* instances, std::size_t count);

  std::vector<Batch> opaque_;
  std::vector<Batch> translucentKinds_;  // no instances: the state of each kind of translucent draw
  std::vector<Translucent> translucent_;
  std::vector<MeshInstance> run_;
  std::vector<Bounds> casterBounds_;
  mutable std::vector<MeshInstance> depthRun_;
};

}  // namespace snake::engine
