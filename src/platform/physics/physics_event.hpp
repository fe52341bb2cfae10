#pragma once
// What a physics step reports.
#include <cstdint>

#include "platform/core/math.hpp"
#include "platform/physics/physics_ids.hpp"

namespace wm {

enum class PhysicsEventType : uint8_t {
  TriggerEnter,
  TriggerStay,  // every step while the pair overlaps, from the step after it entered
  TriggerExit,
  CollisionEnter,  // a new touch of a pair that includes a dynamic body
};

// One pair. Trigger events: `a` is the trigger (the lower id when both are). A controller
// appears as its capsule collider with no body. Both sides are reported once; deliver to
// each side as needed.
struct PhysicsEvent {
  PhysicsEventType type = PhysicsEventType::TriggerEnter;
  ColliderId a, b;
  BodyId bodyA, bodyB;  // owning bodies; none for controllers
  uint64_t userA = 0, userB = 0;
  // CollisionEnter only: the deepest contact point, the surface normal pointing from b
  // toward a, and the speed of a relative to b at that point just before the step.
  Vec3 point;
  Vec3 normal;
  float relativeSpeed = 0.0f;
};

}  // namespace wm
