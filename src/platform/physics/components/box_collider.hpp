/*
 * A box collider whose one field feeds both the physics shape and the navigation triangles.
 */
#pragma once
#include "platform/physics/components/collider.hpp"

namespace wm {

class BoxCollider : public Collider {
  WM_COMPONENT(BoxCollider, Collider)
 public:
  Vec3 size = Vec3::One();  // local, before the object's scale

 protected:
  ColliderShape Shape(Vec3 scale, ShapeScratch& scratch) const override;
  // Reporting the size here lets an edit made after adding be noticed.
  std::array<float, 3> ShapeFields() const override { return {size.x, size.y, size.z}; }
  void AppendLocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

}  // namespace wm
