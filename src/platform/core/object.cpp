#include "platform/core/object.hpp"

namespace wm {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Main-thread only, like every engine object.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
  std::vector<uint32_t> free;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  m_handle = {index, t.slots[index].generation};
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[m_handle.index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(m_handle.index);
}

Object* Object::Resolve(Handle h) {
  if (!h) return nullptr;
  const SlotTable& t = Table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace wm
