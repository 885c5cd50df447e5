/*
 * Checks the built-in primitive meshes as geometry, without drawing them. One test runs for each
 * primitive and looks at size, normals and the winding of each triangle. The other matches up
 * triangle edges to prove that the solid shapes have no gaps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/graphics/Mesh.h"

using namespace snake;

namespace {
using engine::Mesh;
using engine::PrimitiveMesh;

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveMesh> {};

// Back faces are culled, so a triangle wound the wrong way is a hole in the shape.
TEST_P(PrimitiveMeshTest, TrianglesFaceOutAndTheShapeFitsTheUnitCube) {
  const Mesh mesh = Mesh::Primitive(GetParam());
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const auto& v : mesh.vertices) {
    // The unit cube is centred on the origin, so no coordinate goes beyond 0.5 either way.
    EXPECT_LE(std::fabs(v.position.x), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(v.position.y), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(v.position.z), 0.5f + 1e-5f);
    EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
  }
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& c = mesh.vertices[mesh.indices[i + 2]];
    // The cross product of two sides points to the side the winding faces. Only its sign against
    // the summed vertex normals matters, so neither is normalised. A triangle without area faces
    // nowhere, so it is ruled out first.
    const Vec3 face = Cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(face.Length(), 0.0f) << "degenerate triangle " << i / 3;
    EXPECT_GT(Dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3 << " faces inwards";
  }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                                           PrimitiveMesh::Ring, PrimitiveMesh::Quad));

// The quad is left out because it is a flat sheet, whose border edges have no second triangle.
TEST(MeshTest, ClosedPrimitivesHaveNoOpenEdges) {
  // Every edge of a closed surface is shared by exactly two triangles, once in each direction;
  // positions are compared, as seams duplicate vertices.
  for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Ring}) {
    const Mesh mesh = Mesh::Primitive(kind);
    auto key = [](Vec3 p) {
      // Rounding to 1/10000 gives vertices that differ only by float error the same key: 0.5 and
      // 0.500001 both become 5000.
      auto q = [](float f) { return static_cast<long>(std::lround(f * 1e4f)); };
      return std::to_string(q(p.x)) + "," + std::to_string(q(p.y)) + "," + std::to_string(q(p.z));
    };
    std::map<std::pair<std::string, std::string>, int> edges;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      for (int e = 0; e < 3; ++e) {
        const Vec3 from = mesh.vertices[mesh.indices[i + e]].position;
        // The remainder closes the triangle: its edges run 0 to 1, 1 to 2 and 2 to 0.
        const Vec3 to = mesh.vertices[mesh.indices[i + (e + 1) % 3]].position;
        ++edges[{key(from), key(to)}];
      }
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
      const auto reverse = edges.find({edge.second, edge.first});
      // A count above one means two triangles run along the edge in the same direction, so one is
      // flipped or doubled; a missing reverse means a gap.
      if (count != 1 || reverse == edges.end() || reverse->second != 1) ++open;
    }
    EXPECT_EQ(open, 0) << "primitive " << static_cast<int>(kind);
  }
}

}  // namespace
