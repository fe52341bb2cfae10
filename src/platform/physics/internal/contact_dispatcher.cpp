#include "platform/physics/internal/contact_dispatcher.hpp"

namespace wm::physics {

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* config, ContactTracker& tracker)
    : btCollisionDispatcher(config), m_tracker(tracker) {
  setNearCallback(&DispatchPair);
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
  m_tracker.NoteReleased(manifold);
  btCollisionDispatcher::releaseManifold(manifold);
}

// Reads only the flags and activation of the two objects: this runs for every pair of the
// broadphase every step, asleep or not.
void ContactDispatcher::DispatchPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Both asleep: Bullet would not look at the pair either, and its contacts stay as they were.
  if (!a->isActive() && !b->isActive()) return;
  // Triggers are the only objects without contact response.
  if (!a->hasContactResponse() || !b->hasContactResponse()) return;
  // Neither dynamic (controllers are kinematic objects).
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (!pair.m_algorithm) return;
  bool compounds = a->getCollisionShape()->isCompound() && b->getCollisionShape()->isCompound();
  static_cast<ContactDispatcher&>(dispatcher).m_tracker.NoteRefreshed(pair.m_algorithm, compounds);
}

}  // namespace wm::physics
