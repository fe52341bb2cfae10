#pragma once
#include "platform/physics/components/collider.hpp"

namespace wm {

// Upright along the object's local Y; the radius scales with the larger of X and Z.
class CapsuleCollider : public Collider {
  WM_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // total, caps included; never below 2 × radius

 protected:
  ColliderShape Shape(Vec3 scale, ShapeScratch& scratch) const override;
  std::array<float, 3> ShapeFields() const override { return {radius, height, 0}; }
  void AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace wm
