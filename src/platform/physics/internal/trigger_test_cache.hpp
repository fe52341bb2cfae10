#pragma once
// The last exact test of each trigger pair with the poses and shape it saw, so a pair whose
// two sides have not moved since is answered without running the test again. Bullet's
// cached manifolds would be cheaper still, but they report an entry a step late and an exit
// several steps late; the exact test on the same poses gives the same answer, so keeping
// it changes no event.
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <vector>

#include "platform/physics/internal/key_map.hpp"

class btCollisionShape;

namespace wm::physics {

class TriggerTestCache {
 public:
  // The kept result of pair `key` when both poses and the other side's shape are the ones it
  // was tested with, else null. Marks the pair as seen in `step`.
  const bool* Find(uint64_t key, const btTransform& trigger, const btTransform& other,
                   const btCollisionShape* otherShape, uint64_t step);
  void Store(uint64_t key, const btTransform& trigger, const btTransform& other,
             const btCollisionShape* otherShape, bool touching, uint64_t step);
  // Forgets pairs not seen in `step` (they left the broadphase), so the cache holds only the
  // pairs of the last step.
  void ForgetUnseen(uint64_t step);
  // Forgets every pair of `slot` (a collider leaving, or its shape replaced).
  void ForgetSlot(uint32_t slot);
  int Size() const { return m_index.Size(); }

 private:
  struct Entry {
    uint64_t key = 0;  // 0: free
    btTransform trigger, other;
    const btCollisionShape* otherShape = nullptr;
    uint64_t seen = 0;
    bool touching = false;
  };
  void Free(size_t entry);

  KeyMap m_index;  // pair key -> entry index
  std::vector<Entry> m_entries;
  std::vector<size_t> m_free;
};

}  // namespace wm::physics
