#pragma once
// Which collider pairs touch, kept up to date from what each step can have changed: the
// manifolds of the pairs the step refreshed and the touching manifolds Bullet let go of.
// A pair asleep on both sides is not refreshed, and its manifold cannot change, so a house
// of resting props costs nothing here.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <cstdint>
#include <vector>

#include "platform/physics/internal/key_map.hpp"

namespace wm::physics {

class ContactTracker {
 public:
  // During the step: Bullet refreshed the contacts of this pair; `compounds` when both
  // objects have compound shapes.
  void NoteRefreshed(btCollisionAlgorithm* algorithm, bool compounds) {
    m_refreshed.push_back({algorithm, compounds});
  }
  // Before Bullet frees a manifold (pairs parting, bodies leaving the world, the passing
  // manifolds of exact tests, which never touch).
  void NoteReleased(const btPersistentManifold* manifold);

  // One step's update, in this order: Begin, then SetManifold for each manifold that
  // ForEachRefreshed hands out, then End.
  void Begin();
  template <class F>
  void ForEachRefreshed(F&& f) {
    for (const Refreshed& r : m_refreshed) {
      m_manifolds.resize(0);
      r.algorithm->getAllContactManifolds(m_manifolds);
      // Two compounds without bounding trees (ours, up to 8 colliders) are handled by the
      // compound-against-one algorithm the pair's algorithm derives from, and its override
      // lists only the children of the tree path. Exactly one of the two lists is filled.
      if (r.compounds)
        static_cast<btCompoundCollisionAlgorithm*>(r.algorithm)
            ->btCompoundCollisionAlgorithm::getAllContactManifolds(m_manifolds);
      for (int i = 0; i < m_manifolds.size(); ++i) f(m_manifolds[i]);
    }
    m_refreshed.clear();
  }
  // Whether the pair touched before this step (or already touches in it).
  bool Touching(uint64_t pair) const { return m_pairs.Find(pair) != nullptr; }
  // What the manifold now holds: a touching pair, or 0 for none.
  void SetManifold(const btPersistentManifold* manifold, uint64_t pair);
  // Pairs that no manifold touches any more leave.
  void End();

  // Pairs of this collider end without an exit.
  void Forget(uint32_t colliderSlot);

 private:
  void Release(uint64_t pair);

  struct Refreshed {
    btCollisionAlgorithm* algorithm;
    bool compounds;
  };
  std::vector<Refreshed> m_refreshed;
  btManifoldArray m_manifolds;
  KeyMap m_touchingManifolds;  // manifold address -> its touching pair
  KeyMap m_pairs;              // touching pair -> how many manifolds hold it
  std::vector<uint64_t> m_released;  // pairs of touching manifolds freed since the last step
  std::vector<uint64_t> m_dropped;   // pairs that may have lost their last manifold this step
};

}  // namespace wm::physics
