#pragma once
// A mesh uploaded to GL, drawn many times in one call: the vertices (position 0, normal 1, uv 2)
// are static, and an instance buffer gives each copy its model matrix (3..6) and colour (7).
// Needs a current GL context.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/Color.h"
#include "common/Mat4.h"
#include "engine/graphics/Mesh.h"

namespace snake::engine {

struct MeshInstance {
  Mat4 model;
  ColorF color;
};

class GpuMesh {
 public:
  explicit GpuMesh(const Mesh& mesh);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // One draw call for every instance.
  void DrawInstances(const MeshInstance* instances, std::size_t count);
  int indexCount() const { return indexCount_; }

 private:
  unsigned vao_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  int indexCount_ = 0;
};

}  // namespace snake::engine

namespace snake::engine {

// The generated primitives on the GPU, each built on first use.
class PrimitiveMeshes {
 public:
  GpuMesh& Get(PrimitiveMesh kind);
  void Clear();
  int count() const;

 private:
  std::unique_ptr<GpuMesh> meshes_[5];
};

}  // namespace snake::engine
