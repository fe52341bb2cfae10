/*
 * Hands out indices into a vector, taking the most recently freed one first and growing only when
 * none is free. Find turns a handle into a slot pointer or null, and IndexOf builds on it. Growth
 * may move the slots, so a pointer or reference to one holds only until the next Allocate.
 */
#pragma once
// Slots addressed by handles: a freed slot is reused with a new generation, so an old
// handle to it reads as absent.
#include <cstdint>
#include <vector>

#include "platform/physics/physics_ids.hpp"

namespace wm::physics {

template <class Slot>
class SlotPool {
 public:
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
    return index;
  }
  void Free(int index) {
    // Saved first, because assigning a fresh Slot wipes the old generation along with whatever the
    // slot owned.
    uint32_t generation = m_slots[index].generation + 1;
    m_slots[index] = Slot{};
    m_slots[index].generation = generation;
    m_free.push_back(index);
  }

  template <class Tag>
  Slot* Find(PhysicsHandle<Tag> h) {
    // index1 counts from one, so slot 0 has index1 1 and zero names no slot.
    if (h.index1 == 0 || h.index1 > m_slots.size()) return nullptr;
    Slot& s = m_slots[h.index1 - 1];
    return s.alive && s.generation == h.generation ? &s : nullptr;
  }
  template <class Tag>
  const Slot* Find(PhysicsHandle<Tag> h) const {
    return const_cast<SlotPool*>(this)->Find(h);
  }
  template <class Tag>
  int IndexOf(PhysicsHandle<Tag> h) const {
    return Find(h) ? int(h.index1 - 1) : -1;
  }
  template <class Handle>
  Handle HandleOf(int index) const {
    return Handle{uint32_t(index + 1), m_slots[index].generation};
  }

  Slot& operator[](int index) { return m_slots[index]; }
  const Slot& operator[](int index) const { return m_slots[index]; }
  int Capacity() const { return int(m_slots.size()); }

 private:
  std::vector<Slot> m_slots;
  std::vector<int> m_free;
};

}  // namespace wm::physics
