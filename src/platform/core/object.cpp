/*
 * Ties each object's lifetime to a slot in one shared table: construction claims the slot and
 * stores the address, destruction frees it, and Resolve reads it back.
 */
#include "platform/core/object.hpp"

#include "platform/core/slot_pool.hpp"

namespace wm {
namespace {

struct ObjectSlot {
  uint32_t generation = 0;
  bool alive = false;
  Object* object = nullptr;
};

// Main-thread only, like every engine object.
SlotPool<ObjectSlot, ObjectHandle>& Table() {
  static SlotPool<ObjectSlot, ObjectHandle> table;
  return table;
}

}  // namespace

Object::Object() {
  auto& t = Table();
  int index = t.Allocate();
  t[index].object = this;
  m_handle = t.HandleOf(index);
}

// The handle index is slot + 1.
Object::~Object() { Table().Free(int(m_handle.index - 1)); }

Object* Object::Resolve(ObjectHandle h) {
  const ObjectSlot* s = Table().Find(h);
  return s ? s->object : nullptr;
}

}  // namespace wm
