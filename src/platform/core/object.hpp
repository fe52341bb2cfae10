#pragma once
// Identity of engine objects (game objects and components). Every object owns a
// slot in a process-wide table; a handle is the slot index plus the slot's
// generation, so a handle to a destroyed object never reaches its memory.
#include <cstdint>
#include <vector>

namespace wm {

struct Handle {
  uint32_t index = 0;  // 0 means none
  uint32_t generation = 0;
  constexpr bool operator==(const Handle&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Handle GetHandle() const { return m_handle; }
  // Marked by Destroy(); the object reads as present until the next sweep.
  bool IsDestroyMarked() const { return m_destroyMarked; }

  // The live object behind a handle, or null once it has been swept.
  static Object* Resolve(Handle h);

 protected:
  Object();

 private:
  friend class World;
  friend class GameObject;
  Handle m_handle;
  bool m_destroyMarked = false;
};

}  // namespace wm
