#pragma once
// Identity of engine objects (game objects and components). Every object owns a
// slot in a process-wide table; a handle is the slot index plus the slot's
// generation, so a handle to a destroyed object never reaches its memory.
#include <cstdint>

#include "platform/core/handle.hpp"

namespace wm {

using ObjectHandle = Handle<struct ObjectTag>;
struct RecordType;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectHandle GetHandle() const { return m_handle; }
  // Marked by Destroy(); the object reads as present until the next sweep.
  bool IsDestroyMarked() const { return m_destroyMarked; }

  // The live object behind a handle, or null once it has been swept.
  static Object* Resolve(ObjectHandle h);
  // A component's registered type; null for a game object.
  virtual const RecordType* RegisteredType() const { return nullptr; }

 protected:
  Object();

 private:
  friend class World;
  friend class GameObject;
  ObjectHandle m_handle;
  bool m_destroyMarked = false;
};

}  // namespace wm
