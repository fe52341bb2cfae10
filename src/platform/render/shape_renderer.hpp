#pragma once
// ShapeRenderer: how an object looks, as one primitive shape. Fields (scene files):
//   shape     ShapeKind: 0 Box, 1 Sphere, 2 Cylinder, 3 Capsule
//   center    Vec3, the shape's centre in the object's local space
//   size      Vec3, the shape's full extents along local X, Y, Z (size {1,1,1}: a unit cube,
//             a sphere of radius 0.5); cylinders and capsules stand along Y, size.y their height
//             (a capsule's radius is half the smaller of size.x and size.z)
//   rotation  Vec3, Euler degrees turning the shape about its centre
//   color     Color, the lit surface colour (alpha unused)
//   emissive  Color, light of its own: rgb * a is added unlit (a flame, a glowing dial)
// An object built of several shapes carries several of these, or child objects with one each.
// Drawn exactly while enabled in an active object; headless runs keep it as data only.
// Final: the renderer recognises it by its exact type.
#include "platform/core/engine.hpp"

namespace wm {

enum class ShapeKind : int32_t { Box = 0, Sphere = 1, Cylinder = 2, Capsule = 3 };

class ShapeRenderer final : public Component {
  WM_COMPONENT(ShapeRenderer, Component)
 public:
  ShapeKind shape = ShapeKind::Box;
  Vec3 center;
  Vec3 size{1, 1, 1};
  Vec3 rotation;
  Color color{0.6f, 0.6f, 0.6f, 1};
  Color emissive{0, 0, 0, 0};

  bool IsShown() const { return IsActiveAndEnabled(); }
};

}  // namespace wm
