/*
 * Keeps one entry per trigger pair, reached from its key through an index into a vector whose
 * freed places are reused. Find answers only when the poses and shape are unchanged; otherwise the
 * caller runs the test and hands it to Store, which overwrites the entry. Both stamp the entry
 * with the step, which ForgetUnseen goes by.
 */
#include "platform/physics/internal/trigger_test_cache.hpp"

#include "platform/physics/internal/pair_set.hpp"

namespace wm::physics {

namespace {

// Basis and origin only: the fourth lane of Bullet's vectors is not kept meaningful.
bool SamePose(const btTransform& a, const btTransform& b) {
  // Compared exactly, with no tolerance, so even the smallest movement leads to a new test.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (a.getBasis()[r][c] != b.getBasis()[r][c]) return false;
  for (int i = 0; i < 3; ++i)
    if (a.getOrigin()[i] != b.getOrigin()[i]) return false;
  return true;
}

}  // namespace

const bool* TriggerTestCache::Find(uint64_t key, const btTransform& trigger, const btTransform& other,
                                   const btCollisionShape* otherShape, uint64_t step) {
  const uint64_t* at = m_index.Find(key);
  if (!at) return nullptr;
  Entry& e = m_entries[*at];
  // Stamped even when the poses differ, so the entry outlives ForgetUnseen.
  e.seen = step;
  if (e.otherShape != otherShape || !SamePose(e.trigger, trigger) || !SamePose(e.other, other)) return nullptr;
  // Points into m_entries, so a later Store that grows the vector invalidates it.
  return &e.touching;
}

void TriggerTestCache::Store(uint64_t key, const btTransform& trigger, const btTransform& other,
                             const btCollisionShape* otherShape, bool touching, uint64_t step) {
  size_t next = m_free.empty() ? m_entries.size() : m_free.back();
  uint64_t& at = m_index.Insert(key, next);
  // Equal only for a new key: a known key's entry is neither free nor past the end.
  if (at == next) {
    if (m_free.empty()) m_entries.emplace_back();
    else m_free.pop_back();
  }
  Entry& e = m_entries[at];
  e.key = key;
  e.trigger = trigger;
  e.other = other;
  e.otherShape = otherShape;
  e.touching = touching;
  e.seen = step;
}

void TriggerTestCache::Free(size_t entry) {
  m_index.Erase(m_entries[entry].key);
  m_entries[entry].key = 0;
  m_free.push_back(entry);
}

void TriggerTestCache::ForgetUnseen(uint64_t step) {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].key != 0 && m_entries[i].seen != step) Free(i);
}

void TriggerTestCache::ForgetSlot(uint32_t slot) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    uint64_t key = m_entries[i].key;
    if (key != 0 && (PairLow(key) == slot || PairHigh(key) == slot)) Free(i);
  }
}

}  // namespace wm::physics
