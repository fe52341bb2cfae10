#pragma once
// A map from nonzero 64-bit keys to 64-bit values with open addressing, so a world whose
// contacts stay the same from step to step allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wm::physics {

class KeyMap {
 public:
  // The value of `key`, or null; valid until the next insert or erase.
  uint64_t* Find(uint64_t key);
  const uint64_t* Find(uint64_t key) const { return const_cast<KeyMap*>(this)->Find(key); }
  // The key's value, inserted with `value` when the key was not there yet.
  uint64_t& Insert(uint64_t key, uint64_t value);
  bool Erase(uint64_t key);
  void Clear();
  int Size() const { return m_count; }

  // Erases every entry for which keep(key, value) is false (rare: a collider leaving).
  template <class F>
  void Filter(F&& keep) {
    for (size_t i = 0; i < m_keys.size();) {
      if (m_keys[i] != 0 && !keep(m_keys[i], m_values[i])) EraseAt(i);  // refills slot i
      else ++i;
    }
  }

 private:
  void Grow();
  size_t Home(uint64_t key) const;
  void EraseAt(size_t i);

  std::vector<uint64_t> m_keys;  // 0: empty
  std::vector<uint64_t> m_values;
  int m_count = 0;
};

}  // namespace wm::physics
