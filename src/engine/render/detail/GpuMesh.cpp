/*
 * Uploads a mesh's vertices and indices once, then refills a separate instance buffer before each
 * draw. The constructor records the whole attribute layout in a vertex array object, so drawing
 * only has to bind that object, replace the instance data and issue one call. The primitive cache
 * below builds its meshes on demand and owns them, so a reference it hands out lasts only until
 * the cache is cleared.
 */
#include "engine/render/detail/GpuMesh.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "engine/render/detail/Gl.h"

namespace snake::engine {
namespace {
static_assert(sizeof(Mat4) == 16 * sizeof(float) && sizeof(ColorF) == 4 * sizeof(float),
              "instances are uploaded as plain floats");

// With a buffer bound, glVertexAttribPointer reads its last argument as a byte offset, though its
// type is a pointer.
void* Offset(std::size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}
}  // namespace

GpuMesh::GpuMesh(const Mesh& mesh) : indexCount_(static_cast<int>(mesh.indices.size())) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vao_);

  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(MeshVertex, uv)));

  // The index buffer binding is stored in the bound vertex array, so this must happen while vao_
  // is bound; DrawInstances relies on it and never binds the indices itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);

  // Each attribute pointer captures the buffer bound at that moment, so the instance buffer has to
  // be bound before attributes 3 to 7 are described. It gets its storage at the first draw.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  constexpr auto kInstanceStride = static_cast<GLsizei>(sizeof(MeshInstance));
  // A matrix attribute fills four locations of four floats each: column 2 is location 5, 32 bytes
  // into the model. Divisor 1 advances it once per instance instead of once per vertex.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(3 + column);
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          Offset(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
    glVertexAttribDivisor(3 + column, 1);
  }
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(7, 1);
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::DrawInstances(const MeshInstance* instances, std::size_t count) {
  if (count == 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto bytes = static_cast<GLsizeiptr>(count * sizeof(MeshInstance));
  // Capacity is counted in instances and only grows: draws of 10, 4 and 12 allocate 10, reuse that
  // size for the 4, then allocate 12.
  if (count > instanceCapacity_) {
    instanceCapacity_ = count;
    glBufferData(GL_ARRAY_BUFFER, bytes, instances, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver never waits for last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances);
  }
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

}  // namespace snake::engine

namespace snake::engine {

GpuMesh& PrimitiveMeshes::Get(PrimitiveMesh kind) {
  auto index = static_cast<std::size_t>(kind);
  if (index >= std::size(meshes_)) index = 0;  // a value outside the enumeration draws a box
  if (!meshes_[index]) meshes_[index] = std::make_unique<GpuMesh>(Mesh::Primitive(static_cast<PrimitiveMesh>(index)));
  return *meshes_[index];
}

// Destroys the GL objects too, so the context must still be current.
void PrimitiveMeshes::Clear() {
  for (auto& mesh : meshes_) mesh.reset();
}

int PrimitiveMeshes::count() const {
  return static_cast<int>(
      std::count_if(std::begin(meshes_), std::end(meshes_), [](const auto& m) { return m != nullptr; }));
}

}  // namespace snake::engine
