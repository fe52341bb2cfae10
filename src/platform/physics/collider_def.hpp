#pragma once
// How to create a collider: a shape with its place on a body and its contact settings.
#include <cstdint>
#include <span>
#include <variant>

#include "platform/core/math.hpp"

namespace wm {

struct Box {
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};
struct Sphere {
  float radius = 0.5f;
};
// Axis along local Y; height is the total height including both caps.
struct Capsule {
  float radius = 0.5f;
  float height = 2.0f;
};
// Triangles for level geometry; the data is copied. Static and kinematic bodies only:
// a mesh cannot be simulated as a dynamic shape.
struct TriangleMesh {
  std::span<const Vec3> vertices;
  std::span<const uint32_t> indices;  // three per triangle
};

using ColliderShape = std::variant<Box, Sphere, Capsule, TriangleMesh>;

struct ColliderDef {
  ColliderShape shape = Box{};
  Vec3 center;     // offset in body space
  Quat rotation;   // rotation in body space
  bool isTrigger = false;  // reports overlaps, never pushes
  bool enabled = true;
  int layer = 0;   // 0..31
  uint64_t user = 0;
  // Contact material. A body with several colliders takes these from its first enabled
  // solid collider; two touching surfaces multiply their values.
  float friction = 0.6f;
  float restitution = 0.0f;
};

}  // namespace wm
