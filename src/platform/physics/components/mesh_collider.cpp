/*
 * Feeds inline level geometry to physics as a scaled mesh and to navigation as unscaled local
 * triangles, applying the same index check to both.
 */
#include "platform/physics/components/mesh_collider.hpp"

namespace wm {
namespace {

bool ValidTriangle(const std::vector<int>& indices, size_t i, size_t vertexCount) {
  for (size_t k = i; k < i + 3; ++k)
    if (indices[k] < 0 || static_cast<size_t>(indices[k]) >= vertexCount) return false;
  return true;
}

}  // namespace

WM_REGISTER_COMPONENT(MeshCollider) {
  r.Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

// Triangles naming missing vertices are dropped rather than handed to the simulation.
ColliderShape MeshCollider::Shape(Vec3 scale, ShapeScratch& scratch) const {
  scratch.vertices.clear();
  scratch.indices.clear();
  for (Vec3 v : vertices) scratch.vertices.push_back(Scale(v, scale));
  // Leftover indices that do not complete a triangle are ignored: seven indices give at most two
  // triangles.
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    if (ValidTriangle(indices, i, vertices.size()))
      for (size_t k = i; k < i + 3; ++k) scratch.indices.push_back(static_cast<uint32_t>(indices[k]));
  // The result only views `scratch`, which must stay alive and unchanged until the shape has been
  // consumed.
  return TriangleMesh{scratch.vertices, scratch.indices};
}

void MeshCollider::AppendLocalTriangles(std::vector<Vec3>& out, std::vector<int>& outIndices) const {
  // Indices are shifted past the vertices already present: with 8 there, index 2 becomes 10.
  const int base = static_cast<int>(out.size());
  for (Vec3 v : vertices) out.push_back(v + center);
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    if (ValidTriangle(indices, i, vertices.size()))
      for (size_t k = i; k < i + 3; ++k) outIndices.push_back(indices[k] + base);
}

}  // namespace wm
