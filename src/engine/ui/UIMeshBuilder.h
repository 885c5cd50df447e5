#pragma once
// The mesh a UI graphic emits: vertices of eight channels and triangles of 32-bit indices, index 0
// being the first vertex added since Clear(). Keeps its capacity, so rebuilding allocates nothing.

#include <cstdint>
#include <vector>

#include "common/Color.h"
#include "common/Vec.h"

namespace snake::engine {

struct UIVertex {
  Vec3 position;  // x, y in the graphic's local layout units; z carries shader data
  Rgba8 color;
  Vec2 uv0;
  Vec2 uv1;
  Vec2 uv2;
  Vec2 uv3;
  Vec3 normal;
  Vec4 tangent;

  bool operator==(const UIVertex&) const = default;
};

class UIMeshBuilder {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  void AddVertex(Vec3 position, Rgba8 color, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3, Vec3 normal, Vec4 tangent) {
    vertices_.push_back({position, color, uv0, uv1, uv2, uv3, normal, tangent});
  }
  void AddVertex(const UIVertex& v) { vertices_.push_back(v); }
  void AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
  }

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int indexCount() const { return static_cast<int>(indices_.size()); }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<std::int32_t>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<std::int32_t> indices_;
};

}  // namespace snake::engine
