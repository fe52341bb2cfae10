#pragma once
// A set of collider pairs (two slot indices packed in 64 bits) with open addressing, so a
// step that sees the same pairs as the last one allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wm::physics {

inline uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
}
inline uint32_t PairLow(uint64_t key) { return uint32_t(key >> 32); }
inline uint32_t PairHigh(uint64_t key) { return uint32_t(key); }

class PairSet {
 public:
  // Key 0 marks an empty slot; a pair of two different slots never packs to 0.
  bool Insert(uint64_t key);  // true when the key was not there yet
  bool Contains(uint64_t key) const;
  void Clear();
  // Drops every pair that holds `slot` (rare: a collider leaving the world).
  void EraseSlot(uint32_t slot);
  int Size() const { return m_count; }

  template <class F>
  void ForEach(F&& f) const {
    for (uint64_t k : m_keys)
      if (k != 0) f(k);
  }

 private:
  void Grow();
  size_t Probe(uint64_t key) const;

  std::vector<uint64_t> m_keys;
  std::vector<uint64_t> m_scratch;
  int m_count = 0;
};

}  // namespace wm::physics
