#include "platform/physics/internal/contact_tracker.hpp"

#include "platform/physics/internal/pair_set.hpp"

namespace wm::physics {

namespace {
uint64_t Address(const btPersistentManifold* m) { return uint64_t(reinterpret_cast<uintptr_t>(m)); }
}  // namespace

void ContactTracker::NoteReleased(const btPersistentManifold* manifold) {
  uint64_t* pair = m_touchingManifolds.Find(Address(manifold));
  if (!pair) return;
  m_released.push_back(*pair);
  m_touchingManifolds.Erase(Address(manifold));
}

void ContactTracker::Release(uint64_t pair) {
  uint64_t* holders = m_pairs.Find(pair);
  if (holders && --*holders == 0) m_dropped.push_back(pair);
}

// A pair whose manifold was freed may get a new one in the same step (its body was rebuilt
// between steps): it keeps touching, so it is only dropped at the end.
void ContactTracker::Begin() {
  for (uint64_t pair : m_released) Release(pair);
  m_released.clear();
}

void ContactTracker::SetManifold(const btPersistentManifold* manifold, uint64_t pair) {
  uint64_t* held = m_touchingManifolds.Find(Address(manifold));
  uint64_t before = held ? *held : 0;
  if (before == pair) return;
  if (before) {
    m_touchingManifolds.Erase(Address(manifold));
    Release(before);
  }
  if (pair) {
    m_touchingManifolds.Insert(Address(manifold), pair);
    ++m_pairs.Insert(pair, 0);
  }
}

void ContactTracker::End() {
  for (uint64_t pair : m_dropped) {
    const uint64_t* holders = m_pairs.Find(pair);
    if (holders && *holders == 0) m_pairs.Erase(pair);
  }
  m_dropped.clear();
}

void ContactTracker::Forget(uint32_t slot) {
  auto keep = [slot](uint64_t pair) { return PairLow(pair) != slot && PairHigh(pair) != slot; };
  m_pairs.Filter([&](uint64_t pair, uint64_t) { return keep(pair); });
  m_touchingManifolds.Filter([&](uint64_t, uint64_t pair) { return keep(pair); });
}

}  // namespace wm::physics
