/*
 * Refreshes one object's broadphase box, adding slack only once the box has outgrown its tree
 * leaf.
 */
#include "platform/physics/internal/loose_bounds.hpp"

#include <btBulletDynamicsCommon.h>

namespace wm::physics {

void UpdateLooseBounds(btCollisionWorld& world, btCollisionObject& object) {
  auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
  if (!proxy || !proxy->leaf) return world.updateSingleAabb(&object);
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // Contacts may exist at this distance, so the pair must be found before the shapes touch.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  // Inside its leaf the tree needs nothing; Bullet's own update only records the bounds.
  if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
    // Added after the test, so a face at 1.00 m is stored at 1.25 and small moves then stay
    // inside.
    const btVector3 slack(kLooseSlack, kLooseSlack, kLooseSlack);
    lo -= slack;
    hi += slack;
  }
  world.getBroadphase()->setAabb(proxy, lo, hi, world.getDispatcher());
}

}  // namespace wm::physics
