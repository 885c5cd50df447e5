/*
 * Generates the primitive meshes as vertex and index lists. Each generator adds its vertices
 * first, then joins them by index through AddTriangleFacingNormals, which settles the winding from
 * the normals, so the generators need not care about corner order. Curved shapes are grids whose
 * last column repeats the first position with u or v at 1, because a shared vertex could not carry
 * both texture coordinates.
 */
#include "engine/graphics/Mesh.h"

#include <cmath>

namespace snake::engine {
namespace {
constexpr float kPi = 3.14159265358979f;
}

std::uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
  vertices.push_back({position, normal, uv});
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

// The three vertices must already be added, with normals on the outward side. The cross product
// gives the side the order a, b, c faces; if it points against the summed normals, b and c are
// swapped. In Quad the first triangle gives (1, 0, 0) x (1, 1, 0) = (0, 0, 1) against normals
// summing to (0, 0, -3), so it is stored as a, c, b.
void Mesh::AddTriangleFacingNormals(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const MeshVertex& va = vertices[a];
  const Vec3 face = Cross(vertices[b].position - va.position, vertices[c].position - va.position);
  const Vec3 outward = va.normal + vertices[b].normal + vertices[c].normal;
  indices.push_back(a);
  if (Dot(face, outward) >= 0.0f) {
    indices.push_back(b);
    indices.push_back(c);
  } else {
    indices.push_back(c);
    indices.push_back(b);
  }
}

Mesh Mesh::Box() {
  Mesh mesh;
  // Each face: its normal, and two axes spanning it.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  // Corners are not shared between faces, since each face needs its own normal: 6 faces of 4 give
  // 24 vertices and 36 indices.
  for (const auto& f : faces) {
    const Vec3 n = f[0];
    const Vec3 u = f[1];
    const Vec3 v = f[2];
    const Vec3 centre = n * 0.5f;
    const std::uint32_t i0 = mesh.AddVertex(centre - u * 0.5f - v * 0.5f, n, {0, 0});
    const std::uint32_t i1 = mesh.AddVertex(centre + u * 0.5f - v * 0.5f, n, {1, 0});
    const std::uint32_t i2 = mesh.AddVertex(centre + u * 0.5f + v * 0.5f, n, {1, 1});
    const std::uint32_t i3 = mesh.AddVertex(centre - u * 0.5f + v * 0.5f, n, {0, 1});
    mesh.AddTriangleFacingNormals(i0, i1, i2);
    mesh.AddTriangleFacingNormals(i0, i2, i3);
  }
  return mesh;
}

// Both counts are divisors and must be at least 1; with a single stack both pole tests skip their
// triangle and no surface is left. The defaults give 25 x 17 = 425 vertices and 720 triangles.
Mesh Mesh::Sphere(int slices, int stacks) {
  Mesh mesh;
  const int columns = slices + 1;  // the seam is doubled so uvs wrap cleanly
  for (int stack = 0; stack <= stacks; ++stack) {
    const float v = static_cast<float>(stack) / static_cast<float>(stacks);
    const float polar = v * kPi;  // 0 at the top pole
    for (int slice = 0; slice <= slices; ++slice) {
      const float u = static_cast<float>(slice) / static_cast<float>(slices);
      const float azimuth = u * 2.0f * kPi;
      const Vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
      // The unit direction serves as the normal and, halved, as the position. Texture v runs from
      // 1 at the top pole to 0 at the bottom.
      mesh.AddVertex(n * 0.5f, n, {u, 1.0f - v});
    }
  }
  // Vertices lie row after row: with 25 columns, stack 2 and slice 3 is vertex 2 * 25 + 3 = 53.
  auto at = [columns](int stack, int slice) { return static_cast<std::uint32_t>(stack * columns + slice); };
  for (int stack = 0; stack < stacks; ++stack) {
    for (int slice = 0; slice < slices; ++slice) {
      const std::uint32_t a = at(stack, slice);
      const std::uint32_t b = at(stack, slice + 1);
      const std::uint32_t c = at(stack + 1, slice + 1);
      const std::uint32_t d = at(stack + 1, slice);
      // The pole rows collapse to a point: one triangle there, not a degenerate one.
      if (stack != 0) mesh.AddTriangleFacingNormals(a, b, c);
      // In the last stack c and d are both the bottom pole, as a and b are both the top pole in
      // the first.
      if (stack != stacks - 1) mesh.AddTriangleFacingNormals(a, c, d);
    }
  }
  return mesh;
}

Mesh Mesh::Cylinder(int slices) {
  Mesh mesh;
  for (int slice = 0; slice <= slices; ++slice) {
    const float u = static_cast<float>(slice) / static_cast<float>(slices);
    const float azimuth = u * 2.0f * kPi;
    const Vec3 n{std::cos(azimuth), 0, std::sin(azimuth)};
    mesh.AddVertex(n * 0.5f + Vec3{0, -0.5f, 0}, n, {u, 0});
    mesh.AddVertex(n * 0.5f + Vec3{0, 0.5f, 0}, n, {u, 1});
  }
  for (int slice = 0; slice < slices; ++slice) {
    // The side's vertices come in pairs, bottom then top, so base + 1 is above base, and base + 2
    // and base + 3 are the next column.
    const auto base = static_cast<std::uint32_t>(slice * 2);
    mesh.AddTriangleFacingNormals(base, base + 2, base + 3);
    mesh.AddTriangleFacingNormals(base, base + 3, base + 1);
  }
  // The caps repeat the rim positions with normals along Y; sharing the side's vertices would
  // shade the edge as if it were round.
  for (const float y : {-0.5f, 0.5f}) {
    const Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    const std::uint32_t centre = mesh.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
    // Taken after the centre is added, so it is the index of the first rim vertex.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int slice = 0; slice <= slices; ++slice) {
      const float azimuth = static_cast<float>(slice) / static_cast<float>(slices) * 2.0f * kPi;
      const float cx = std::cos(azimuth);
      const float cz = std::sin(azimuth);
      mesh.AddVertex({cx * 0.5f, y, cz * 0.5f}, n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
    }
    for (int slice = 0; slice < slices; ++slice) {
      mesh.AddTriangleFacingNormals(centre, first + static_cast<std::uint32_t>(slice),
                                    first + static_cast<std::uint32_t>(slice + 1));
    }
  }
  return mesh;
}

Mesh Mesh::Ring(int segments, int sides) {
  Mesh mesh;
  // The tube's centre line has radius 0.4 and the tube 0.1: the outer edge is at 0.5, which fits
  // the unit cube, and the hole has radius 0.3.
  constexpr float kMajor = 0.4f;
  constexpr float kMinor = 0.1f;
  const int columns = sides + 1;
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    const float around = u * 2.0f * kPi;
    const Vec3 radial{std::cos(around), std::sin(around), 0};
    for (int t = 0; t <= sides; ++t) {
      const float v = static_cast<float>(t) / static_cast<float>(sides);
      const float tube = v * 2.0f * kPi;
      // The tube's circle lies in the plane of the radial direction and Z: angle 0 points away
      // from the ring's centre, half a turn points towards it.
      const Vec3 n = radial * std::cos(tube) + Vec3{0, 0, std::sin(tube)};
      mesh.AddVertex(radial * kMajor + n * kMinor, n, {u, v});
    }
  }
  for (int s = 0; s < segments; ++s) {
    for (int t = 0; t < sides; ++t) {
      const auto a = static_cast<std::uint32_t>(s * columns + t);
      // The same tube position one segment on: with 13 columns, s = 1 and t = 2 give a = 15 and b
      // = 28.
      const auto b = static_cast<std::uint32_t>((s + 1) * columns + t);
      mesh.AddTriangleFacingNormals(a, b, b + 1);
      mesh.AddTriangleFacingNormals(a, b + 1, a + 1);
    }
  }
  return mesh;
}

Mesh Mesh::Quad() {
  Mesh mesh;
  const Vec3 n{0, 0, -1};
  const std::uint32_t a = mesh.AddVertex({-0.5f, -0.5f, 0}, n, {0, 0});
  const std::uint32_t b = mesh.AddVertex({0.5f, -0.5f, 0}, n, {1, 0});
  const std::uint32_t c = mesh.AddVertex({0.5f, 0.5f, 0}, n, {1, 1});
  const std::uint32_t d = mesh.AddVertex({-0.5f, 0.5f, 0}, n, {0, 1});
  mesh.AddTriangleFacingNormals(a, b, c);
  mesh.AddTriangleFacingNormals(a, c, d);
  return mesh;
}

Mesh Mesh::Primitive(PrimitiveMesh kind) {
  switch (kind) {
    case PrimitiveMesh::Box:
      return Box();
    case PrimitiveMesh::Sphere:
      return Sphere();
    case PrimitiveMesh::Cylinder:
      return Cylinder();
    case PrimitiveMesh::Ring:
      return Ring();
    case PrimitiveMesh::Quad:
      return Quad();
  }
  // Reached when kind holds a value outside the enumerators, such as one cast from an integer.
  return Box();
}

}  // namespace snake::engine
