#pragma once
// Ref<T>: a handle to a game object or component that reads as absent once its
// target has been destroyed (after the sweep that follows Destroy).
//   if (auto* gate = m_gate.Get()) gate->Open();
#include <type_traits>

#include "platform/core/object.hpp"

namespace wm {

class RefBase {
 public:
  constexpr RefBase() = default;
  explicit RefBase(const Object* o) : m_handle(o ? o->GetHandle() : ObjectHandle{}) {}
  ObjectHandle GetHandle() const { return m_handle; }
  void SetHandle(ObjectHandle h) { m_handle = h; }
  Object* GetObject() const { return Object::Resolve(m_handle); }
  explicit operator bool() const { return GetObject() != nullptr; }
  void Reset() { m_handle = {}; }
  bool operator==(const RefBase& o) const { return m_handle == o.m_handle; }

 protected:
  ObjectHandle m_handle;
};

template <typename T>
class Ref : public RefBase {
 public:
  constexpr Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* t) : RefBase(t) {}
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : RefBase(o.Get()) {}

  T* Get() const { return static_cast<T*>(static_cast<Object*>(GetObject())); }
  T* operator->() const { return Get(); }
  Ref& operator=(const T* t) {
    m_handle = t ? t->GetHandle() : ObjectHandle{};
    return *this;
  }
};

}  // namespace wm
