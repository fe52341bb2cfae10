#pragma once
// A static triangle mesh for level geometry, given inline in the object's local space.
// It cannot ride a dynamic Rigidbody: there it stays where it was added, static, with a warning.
#include "platform/physics/components/collider.hpp"

namespace wm {

class MeshCollider : public Collider {
  WM_COMPONENT(MeshCollider, Collider)
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle, wound so the face normal points out

 protected:
  ColliderShape Shape(Vec3 scale, ShapeScratch& scratch) const override;
  void AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  bool IsConvexPrimitive() const override { return false; }
};

}  // namespace wm
