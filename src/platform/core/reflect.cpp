/*
 * Keeps the name-to-type table and searches it, along with the fields of a type and the components
 * of an object.
 */
#include "platform/core/reflect.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace wm {

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

// On a duplicate name emplace keeps the first type, and Find goes on returning that one.
void TypeRegistry::Add(RecordType* t) {
  auto [it, inserted] = m_types.emplace(t->name, t);
  if (!inserted) Log::Error("Type '{}' registered twice", t->name);
}

const RecordType* TypeRegistry::Find(const std::string& name) const {
  auto it = m_types.find(name);
  return it == m_types.end() ? nullptr : it->second;
}

// Searches from the type towards its base, so an own field hides an inherited one of the same
// name.
const FieldDesc* RecordType::FindField(const std::string& n) const {
  for (const RecordType* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

Component* FindComponentOn(GameObject& o, bool (*match)(Component*)) {
  for (auto& c : o.Components())
    if (match(c.get())) return c.get();
  return nullptr;
}

}  // namespace wm
