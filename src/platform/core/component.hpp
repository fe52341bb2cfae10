#pragma once
// Component: the unit of game logic. The world calls its hooks at fixed moments
// (see World for the frame order). Each hook's comment says when it runs.
#include <functional>
#include <string>

#include "platform/core/object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/routine.hpp"

namespace wm {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
 public:
  static const RecordType& StaticType();
  virtual const RecordType& GetType() const { return StaticType(); }
  const RecordType* RegisteredType() const override { return &GetType(); }

  GameObject& GetGameObject() const { return *m_owner; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and created.
  bool IsActiveAndEnabled() const { return m_running; }
  // The hooks its type overrides (HookBits below).
  uint32_t OverriddenHooks() const { return m_hooks; }

  // --- routines and timed calls: owned by this component, ended when its
  // object is switched off or destroyed ---
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls `fn` after `delay` seconds of game time (named, so it can be cancelled).
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 protected:
  Component() = default;

  // After construction and field loading, once, when its object is first active.
  virtual void OnCreated() {}
  // Each time it becomes enabled with its object active (after OnCreated).
  virtual void OnEnabled() {}
  // In the frame after creation, before its first OnFrame.
  virtual void OnFirstFrame() {}
  // Every frame while enabled and active, at any time scale.
  virtual void OnFrame() {}
  // Every frame after all OnFrame steps.
  virtual void OnLateFrame() {}
  // Every fixed step, before the physics simulation.
  virtual void OnPhysicsStep() {}
  // After the physics step, on the main thread; destroying objects here is
  // deferred to the end of the frame.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  // When disabled or its object is switched off or destroyed (if it was enabled).
  virtual void OnDisabled() {}
  // At the sweep that removes it, if OnCreated ran.
  virtual void OnDestroyed() {}
  // When the application quits, with the scene intact.
  virtual void OnAppQuit() {}

 private:
  friend class World;
  friend class GameObject;
  friend class PhysicsEvents;
  friend struct ComponentHooks;
  friend struct HookCaller;
  GameObject* m_owner = nullptr;
  long m_createdFrame = 0;
  // Positions in the world's step lists (only types that override a step are listed).
  uint32_t m_frameIndex = 0, m_lateIndex = 0, m_physicsIndex = 0;
  uint32_t m_hooks = 0;  // its type's HookBits, kept here for the contact loop
  int m_routineCount = 0;
  int m_invokeCount = 0;
  bool m_enabled = true;
  bool m_created = false;
  bool m_running = false;
  bool m_started = false;
  bool m_queuedStart = false;
};

// Hook entry points for engine systems outside core (physics delivers contacts).
struct ComponentHooks {
  static void TriggerEnter(Component& c, Collider& other);
  static void TriggerStay(Component& c, Collider& other);
  static void TriggerExit(Component& c, Collider& other);
  static void CollisionEnter(Component& c, const Collision& collision);
};

// The object as a T when its registered type is T or one derived from it, else null: a walk
// up the registered types, no RTTI, for the engine's per-step loops.
template <typename T>
T* ComponentCast(Object* o) {
  for (const RecordType* t = o ? o->RegisteredType() : nullptr; t; t = t->base)
    if (t == &T::StaticType()) return static_cast<T*>(o);
  return nullptr;
}

// The per-step and contact hooks a type overrides. Only overriding components are
// walked each frame or handed a contact, so a thousand props without a per-frame
// step cost nothing, and neither does a boss's animator when its trigger is touched.
enum HookBits : uint32_t {
  kHookFrame = 1,
  kHookLate = 2,
  kHookPhysics = 4,
  kHookTriggerEnter = 8,
  kHookTriggerStay = 16,
  kHookTriggerExit = 32,
  kHookCollisionEnter = 64,
};

template <typename T, typename Base>
const RecordType& RegisterComponent(const char* name, void (*reflect)(Fields<T>&), uint32_t hooks) {
  auto* t = new RecordType();  // lives for the process, like the registry
  t->name = name;
  t->base = &Base::StaticType();
  t->isComponent = true;
  t->hooks = hooks;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    t->makeComponent = [] { return std::unique_ptr<Component>(new T()); };
  Fields<T> f(*t);
  reflect(f);
  TypeRegistry::Get().Add(t);
  return *t;
}

}  // namespace wm

// Inside a component class: declares its type and its base (for inherited fields).
#define WM_COMPONENT(Type, Base)                                         \
 public:                                                                 \
  using Super = Base;                                                    \
  static const ::wm::RecordType& StaticType();                           \
  const ::wm::RecordType& GetType() const override { return StaticType(); } \
  friend void wm_reflect_##Type(::wm::Fields<Type>&);                    \
                                                                         \
 private:

// In the component's source file, followed by the body listing its fields.
#define WM_REGISTER_COMPONENT(Type)                                                      \
  void wm_reflect_##Type(::wm::Fields<Type>& r);                                 \
  const ::wm::RecordType& Type::StaticType() {                                           \
    using Hook = void (::wm::Component::*)();                                            \
    using TriggerHook = void (::wm::Component::*)(::wm::Collider&);                      \
    using CollisionHook = void (::wm::Component::*)(const ::wm::Collision&);             \
    constexpr uint32_t hooks =                                                           \
        (std::is_same_v<decltype(&Type::OnFrame), Hook> ? 0u : ::wm::kHookFrame) |       \
        (std::is_same_v<decltype(&Type::OnLateFrame), Hook> ? 0u : ::wm::kHookLate) |    \
        (std::is_same_v<decltype(&Type::OnPhysicsStep), Hook> ? 0u : ::wm::kHookPhysics) | \
        (std::is_same_v<decltype(&Type::OnTriggerEnter), TriggerHook> ? 0u : ::wm::kHookTriggerEnter) | \
        (std::is_same_v<decltype(&Type::OnTriggerStay), TriggerHook> ? 0u : ::wm::kHookTriggerStay) | \
        (std::is_same_v<decltype(&Type::OnTriggerExit), TriggerHook> ? 0u : ::wm::kHookTriggerExit) | \
        (std::is_same_v<decltype(&Type::OnCollisionEnter), CollisionHook> ? 0u : ::wm::kHookCollisionEnter); \
    static const ::wm::RecordType& t =                                                   \
        ::wm::RegisterComponent<Type, Type::Super>(#Type, &wm_reflect_##Type, hooks);    \
    return t;                                                                            \
  }                                                                                      \
  [[maybe_unused]] static const bool wm_registered_##Type = (Type::StaticType(), true);  \
  void wm_reflect_##Type([[maybe_unused]] ::wm::Fields<Type>& r)
