/*
 * Gives components their root type record and forwards their routines, timed calls and enable
 * changes to the world, which does the scheduling. Each forwarded call passes through the owner,
 * so it needs an attached component.
 */
#include "platform/core/component.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace wm {

// Built on the first call and never freed. Derived types fetch their base's record while
// registering, so this one is added before theirs.
const RecordType& Component::StaticType() {
  static const RecordType& t = [] () -> const RecordType& {
    auto* root = new RecordType();
    root->name = "Component";
    root->isComponent = true;
    TypeRegistry::Get().Add(root);
    return *root;
  }();
  return t;
}

// m_owner is null until GameObject::Attach sets it, so neither accessor may be used in a
// component's constructor.
Transform& Component::GetTransform() const { return m_owner->GetTransform(); }
World& Component::GetWorld() const { return m_owner->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // In these cases only the flag changes and no hooks run. m_created is tested first, which keeps
  // a component that has no owner yet from dereferencing it.
  if (!m_created || !m_owner->ActiveInHierarchy() || IsDestroyMarked()) return;
  World& w = GetWorld();
  if (enabled)
    w.StartRunning(*this);
  else
    w.StopRunning(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { GetWorld().StopRoutine(id); }
void Component::StopAllRoutines() { GetWorld().StopRoutines(*this); }
void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  // The rate of -1 marks a single call; InvokeRepeating sends its own rate down the same path.
  GetWorld().Invoke(*this, name, delay, -1.0f, std::move(fn));
}
void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
  GetWorld().Invoke(*this, name, delay, rate, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { GetWorld().CancelInvoke(*this, &name); }
void Component::CancelInvoke() { GetWorld().CancelInvoke(*this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return GetWorld().IsInvoking(*this, name); }

// The hooks are protected, and friendship lets these functions reach them. They do not check
// whether the component is running, so that is up to the caller.
void ComponentHooks::TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
void ComponentHooks::TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
void ComponentHooks::TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
void ComponentHooks::CollisionEnter(Component& c, const Collision& collision) { c.OnCollisionEnter(collision); }

}  // namespace wm
