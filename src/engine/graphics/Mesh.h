#pragma once
// Triangle meshes in CPU memory, and the generated primitives. Every primitive fits the unit cube
// centred on its origin: a box of side 1, a sphere of diameter 1, a cylinder of diameter 1 and
// height 1 along Y, a ring (a torus facing -Z, the viewer) of outer diameter 1, and a quad of
// side 1 in the XY plane. Triangles wind so that (b - a) x (c - a) points out of the surface.

#include <cstdint>
#include <vector>

#include "common/Vec.h"

namespace snake::engine {

enum class PrimitiveMesh { Box, Sphere, Cylinder, Ring, Quad };

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  static Mesh Box();
  static Mesh Sphere(int slices = 24, int stacks = 16);
  static Mesh Cylinder(int slices = 24);
  static Mesh Ring(int segments = 32, int sides = 12);
  static Mesh Quad();
  static Mesh Primitive(PrimitiveMesh kind);

  // Adds a triangle wound so that it faces along its vertices' normals.
  void AddTriangleFacingNormals(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  std::uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
};

}  // namespace snake::engine
