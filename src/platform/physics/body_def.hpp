#pragma once
// How to create a rigid body.
#include <cstdint>

#include "platform/core/math.hpp"

namespace wm {

enum class BodyType : uint8_t {
  Static,     // never moves by itself; its pose may still be written (a door on hinges)
  Kinematic,  // moved only by pose writes; pushes dynamic bodies, is pushed by nothing
  Dynamic,    // moved by the simulation
};

struct BodyDef {
  BodyType type = BodyType::Static;
  float mass = 1.0f;  // kg, dynamic bodies only; the centre of mass is the body origin
  bool useGravity = true;
  Vec3 position;
  Quat rotation;
  Vec3 linearVelocity;
  float linearDamping = 0.0f;    // fraction of velocity lost per second
  float angularDamping = 0.05f;
  bool allowSleep = true;
  bool enabled = true;  // a disabled body is out of the world (an inactive object)
  uint64_t user = 0;    // caller's value, handed back in events and queries
};

}  // namespace wm
