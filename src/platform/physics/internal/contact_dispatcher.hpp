#pragma once
// The world's collision dispatcher. Which pairs get contacts in a step: only those with a
// dynamic body, never triggers (their overlaps are tested exactly after the step). Decided
// where the step dispatches a pair, not in needsCollision: Bullet's algorithms ask that too
// when they are built, and one told no (box against box) keeps no contacts, so an exact
// overlap test through it would find nothing. It also tells the contact tracker which pairs
// the step refreshed and which manifolds Bullet frees.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/internal/contact_tracker.hpp"

namespace wm::physics {

class ContactDispatcher : public btCollisionDispatcher {
 public:
  ContactDispatcher(btCollisionConfiguration* config, ContactTracker& tracker);
  void releaseManifold(btPersistentManifold* manifold) override;

 private:
  static void DispatchPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);

  ContactTracker& m_tracker;
};

}  // namespace wm::physics
