#pragma once
// Distances from a capsule to the primitive shapes, for deciding cheaply that a controller
// overlaps nothing, before asking Bullet for exact contacts.
#include <btBulletDynamicsCommon.h>

namespace wm::physics {

// How far the capsule around segment a-b (world space) stays from `shape` at `pose`, at
// least: exact for spheres and capsules, and for boxes the distance to the unrounded box
// (Bullet rounds box edges inward by the margin, so the true one is never nearer).
// Compounds give their nearest child; shapes without a formula (meshes) -infinity.
float CapsuleClearance(const btVector3& a, const btVector3& b, float radius, const btCollisionShape& shape,
                       const btTransform& pose);

}  // namespace wm::physics
