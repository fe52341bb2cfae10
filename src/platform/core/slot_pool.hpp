#pragma once
// Slots addressed by one kind of Handle<Tag> (`Id`). A slot type carries its own `uint32_t generation`
// and `bool alive` (so hot loops read them beside the data). Freeing resets the slot
// and bumps its generation; freed slots are reused last-freed first.
#include <cstdint>
#include <vector>

#include "platform/core/handle.hpp"

namespace wm {

template <class Slot, class Id>
class SlotPool {
 public:

  void Reserve(int n) { m_slots.reserve(n); }

  // A live slot's index.
  int Allocate() {
    int index;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      index = int(m_slots.size());
      m_slots.emplace_back();
    }
    m_slots[index].alive = true;
    ++m_live;
    return index;
  }
  void Free(int index) {
    uint32_t generation = m_slots[index].generation + 1;
    m_slots[index] = Slot{};
    m_slots[index].generation = generation;
    m_free.push_back(index);
    --m_live;
  }

  Slot* Find(Id h) {
    if (h.index == 0 || h.index > m_slots.size()) return nullptr;
    Slot& s = m_slots[h.index - 1];
    return s.alive && s.generation == h.generation ? &s : nullptr;
  }
  const Slot* Find(Id h) const { return const_cast<SlotPool*>(this)->Find(h); }
  // -1 when the handle is none or stale.
  int IndexOf(Id h) const { return Find(h) ? int(h.index - 1) : -1; }
  Id HandleOf(int index) const { return Id{uint32_t(index + 1), m_slots[index].generation}; }

  Slot& operator[](int index) { return m_slots[index]; }
  const Slot& operator[](int index) const { return m_slots[index]; }
  // Slots ever made, live or free; indices run below this.
  int Capacity() const { return int(m_slots.size()); }
  int LiveCount() const { return m_live; }

 private:
  std::vector<Slot> m_slots;
  std::vector<int> m_free;
  int m_live = 0;
};

}  // namespace wm
