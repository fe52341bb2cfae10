/*
 * Keeps keys in a half-empty, power-of-two table where one probe finds either the key or the free
 * slot that would take it. Removal and growth both gather the keys in the shared scratch list and
 * insert them again.
 */
#include "platform/physics/internal/pair_set.hpp"

#include "platform/physics/internal/hash_mix.hpp"

#include <algorithm>

namespace wm::physics {


size_t PairSet::Probe(uint64_t key) const {
  size_t mask = m_keys.size() - 1;
  size_t i = MixHash(key) & mask;
  while (m_keys[i] != 0 && m_keys[i] != key) i = (i + 1) & mask;
  return i;
}

bool PairSet::Insert(uint64_t key) {
  if ((m_count + 1) * 2 > int(m_keys.size())) Grow();
  size_t i = Probe(key);
  if (m_keys[i] == key) return false;
  m_keys[i] = key;
  ++m_count;
  return true;
}

bool PairSet::Contains(uint64_t key) const {
  if (m_count == 0) return false;
  return m_keys[Probe(key)] == key;
}

void PairSet::Clear() {
  if (m_count == 0) return;
  std::fill(m_keys.begin(), m_keys.end(), 0);
  m_count = 0;
}

void PairSet::EraseSlot(uint32_t slot) {
  m_scratch.clear();
  ForEach([&](uint64_t k) {
    if (PairLow(k) != slot && PairHigh(k) != slot) m_scratch.push_back(k);
  });
  if (int(m_scratch.size()) == m_count) return;
  Clear();
  // Insert must not grow here, as Grow would overwrite the list being walked; fewer keys in a
  // table of unchanged size rule that out.
  for (uint64_t k : m_scratch) Insert(k);
}

void PairSet::Grow() {
  m_scratch.clear();
  ForEach([&](uint64_t k) { m_scratch.push_back(k); });
  m_keys.assign(m_keys.empty() ? 64 : m_keys.size() * 2, 0);
  m_count = 0;
  for (uint64_t k : m_scratch) Insert(k);
}

}  // namespace wm::physics
