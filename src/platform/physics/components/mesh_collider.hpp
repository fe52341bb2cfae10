#pragma once
// A static triangle mesh for level geometry, given inline in the object's local space.
// It never rides a Rigidbody: under one it stays a static body of its own that follows its
// object by teleports.
#include "platform/physics/components/collider.hpp"

namespace wm {

class MeshCollider : public Collider {
  WM_COMPONENT(MeshCollider, Collider)
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle, wound so the face normal points out

 protected:
  ColliderShape Shape(Vec3 scale, ShapeScratch& scratch) const override;
  std::array<float, 3> ShapeFields() const override { return {float(vertices.size()), float(indices.size()), 0}; }
  void AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  bool IsConvexPrimitive() const override { return false; }
  bool RidesBodies() const override { return false; }
};

}  // namespace wm
