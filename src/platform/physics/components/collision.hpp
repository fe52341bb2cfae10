#pragma once
// What OnCollisionEnter receives: one new touch, seen from the receiving collider's side.
#include "platform/core/math.hpp"

namespace wm {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, null for static geometry
  // The other side's body object when it has one, else the other collider's object.
  GameObject* gameObject = nullptr;
  Vec3 point;   // deepest contact point, world space
  Vec3 normal;  // contact normal, pointing from the other collider toward this one
  // Velocity of the other side relative to this one just before the step (body linear
  // velocities; a controller or static collider counts as still).
  Vec3 relativeVelocity;
  float impactSpeed = 0;  // relative speed at the contact point just before the step
};

}  // namespace wm
