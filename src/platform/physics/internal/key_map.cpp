/*
 * Stores keys and values in two parallel arrays and resolves collisions by stepping to the next
 * slot, wrapping at the end. Masking instead of dividing needs a power-of-two size, and each probe
 * loop relies on an empty slot to stop it. Insert therefore grows the table before it would be
 * more than half full.
 */
#include "platform/physics/internal/key_map.hpp"

#include "platform/physics/internal/hash_mix.hpp"

#include <algorithm>

namespace wm::physics {


size_t KeyMap::Home(uint64_t key) const { return MixHash(key) & (m_keys.size() - 1); }

uint64_t* KeyMap::Find(uint64_t key) {
  if (m_count == 0) return nullptr;
  size_t mask = m_keys.size() - 1;
  for (size_t i = Home(key); m_keys[i] != 0; i = (i + 1) & mask)
    if (m_keys[i] == key) return &m_values[i];
  return nullptr;
}

uint64_t& KeyMap::Insert(uint64_t key, uint64_t value) {
  // Grows before hashing, since an empty table has no valid mask; 64 slots take 32 keys, and the
  // next insert doubles them.
  if ((m_count + 1) * 2 > int(m_keys.size())) Grow();
  size_t mask = m_keys.size() - 1;
  size_t i = Home(key);
  for (; m_keys[i] != 0; i = (i + 1) & mask)
    if (m_keys[i] == key) return m_values[i];
  m_keys[i] = key;
  m_values[i] = value;
  ++m_count;
  return m_values[i];
}

bool KeyMap::Erase(uint64_t key) {
  if (m_count == 0) return false;
  size_t mask = m_keys.size() - 1;
  for (size_t i = Home(key); m_keys[i] != 0; i = (i + 1) & mask) {
    if (m_keys[i] != key) continue;
    EraseAt(i);
    return true;
  }
  return false;
}

// Backward-shift deletion: later keys of the same run move up, so lookups never need
// tombstones.
void KeyMap::EraseAt(size_t hole) {
  size_t mask = m_keys.size() - 1;
  for (size_t i = (hole + 1) & mask; m_keys[i] != 0; i = (i + 1) & mask) {
    // Moving an entry ahead of its home would hide it from lookups. With hole 62 and i = 1 in 64
    // slots, home 62 may move, but home 63 must stay.
    size_t home = Home(m_keys[i]);
    // The entry at i may fill the hole only if its home is not in (hole, i].
    bool movable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
    if (!movable) continue;
    m_keys[hole] = m_keys[i];
    m_values[hole] = m_values[i];
    hole = i;
  }
  m_keys[hole] = 0;
  --m_count;
}

void KeyMap::Clear() {
  if (m_count == 0) return;
  std::fill(m_keys.begin(), m_keys.end(), 0);
  m_count = 0;
}

void KeyMap::Grow() {
  std::vector<uint64_t> keys = std::move(m_keys), values = std::move(m_values);
  size_t size = keys.empty() ? 64 : keys.size() * 2;
  m_keys.assign(size, 0);
  m_values.assign(size, 0);
  m_count = 0;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] != 0) Insert(keys[i], values[i]);
}

}  // namespace wm::physics
