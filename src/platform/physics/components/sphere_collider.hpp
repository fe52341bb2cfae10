#pragma once
#include "platform/physics/components/collider.hpp"

namespace wm {

// Scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
  WM_COMPONENT(SphereCollider, Collider)
 public:
  float radius = 0.5f;

 protected:
  ColliderShape Shape(Vec3 scale, ShapeScratch& scratch) const override;
  std::array<float, 3> ShapeFields() const override { return {radius, 0, 0}; }
  void AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace wm
