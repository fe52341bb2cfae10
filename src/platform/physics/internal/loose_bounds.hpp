#pragma once
// Broadphase bounds for bodies the game moves a little every frame (kinematic bodies
// following an agent). Bullet's tree keeps each moving leaf 5 cm larger than the body and
// re-collides the leaf against both trees whenever the body leaves it, which for a walker
// is every two or three frames and grows with the crowd around it. Growing such a leaf by
// `kLooseSlack` instead makes that once every ten frames or so. Queries and contacts stay
// exact: only the candidate pairs the tree hands on are looser.
class btCollisionObject;
class btCollisionWorld;

namespace wm::physics {

inline constexpr float kLooseSlack = 0.25f;  // m

// As btCollisionWorld::updateSingleAabb for a kinematic object in a btDbvtBroadphase.
void UpdateLooseBounds(btCollisionWorld& world, btCollisionObject& object);

}  // namespace wm::physics
