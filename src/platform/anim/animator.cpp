/*
 * Steps a compiled state graph once per frame and tells the object's behaviours and observers when
 * a state is left or entered. Compile turns the controller into an index-based graph and resets
 * the parameters; setters write the values that transition conditions read, and Advance adds time
 * and takes the first transition that fits. Notifications run game code that may restart the
 * animator or swap its controller, so m_epoch is compared after them before the step goes on.
 * m_state indexes the graph's states and is -1 when there is nothing to run.
 */
#include "platform/anim/animator.hpp"

#include <algorithm>

#include "platform/anim/animation_system.hpp"
#include "platform/anim/state_behaviour.hpp"

namespace wm {

WM_REGISTER_COMPONENT(Animator) { r.Field("controller", &Animator::controller).Field("speed", &Animator::speed); }

namespace {
// Float sums of frame times fall a hair short of round numbers; an exit time
// this close counts as reached, so a 1 s state leaves after 50 frames of 0.02 s.
constexpr float kExitTimeSlack = 1e-5f;
}  // namespace

void Animator::OnCreated() { Compile(); }

// Restart only marks the entry as pending, so no behaviour is called from here; they hear of the
// entry state in the first Advance with a step above 0.
void Animator::OnEnabled() {
  GetWorld().GetSystem<AnimationSystem>().Enrol(*this);
  Restart();
}

void Animator::OnDisabled() {
  if (auto* system = GetWorld().FindSystem<AnimationSystem>()) system->Withdraw(*this);
}

void Animator::SetController(Asset<AnimatorController> asset) {
  controller = std::move(asset);
  Compile();
  Restart();
}

// The asset is checked here, so a mistake in it throws ContentError out of OnCreated or
// SetController. Names already warned about are forgotten, since the new graph may declare them.
void Animator::Compile() {
  m_graph = controller ? AnimatorGraph::Compile(*controller.Get(), controller.Path()) : nullptr;
  m_warned.clear();
  ResetParameters();
}

void Animator::ResetParameters() {
  m_parameters.clear();
  if (!m_graph) return;
  for (const auto& p : m_graph->parameters) {
    Parameter out{p.name, p.type};
    out.number = p.defaultValue;
    // Truncates toward zero: a default of 2.7 gives an int parameter 2.
    out.integer = static_cast<int>(p.defaultValue);
    // A trigger starts out not pending, whatever its default.
    out.flag = p.type == AnimatorParameterType::Bool && p.defaultValue != 0;
    m_parameters.push_back(std::move(out));
  }
}

// The epoch changes even if the state index comes out the same; that is how an Advance or
// TakeTransition in progress learns that its state is stale. The state being dropped gets no exit
// notification.
void Animator::Restart() {
  ++m_epoch;
  m_state = m_graph ? m_graph->entryState : -1;
  m_stateTime = 0;
  m_transitionDuration = -1;
  m_entryPending = m_state >= 0;
}

// ------------------------------------------------------------------ parameters

void Animator::WarnOnce(std::string_view name, const std::string& message) const {
  // Keyed by name alone, so a wrong type and a missing declaration share one warning.
  if (std::find(m_warned.begin(), m_warned.end(), name) != m_warned.end()) return;
  m_warned.emplace_back(name);
  Log::Warn("Animator on '{}': {}", GetGameObject().Path(), message);
}

const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  for (const auto& p : m_parameters) {
    if (p.name != name) continue;
    // A trigger may be read as a bool, which lets GetBool see a pending one; a bool never passes
    // for a trigger.
    bool fits = p.type == type || (type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger);
    if (fits) return &p;
    WarnOnce(name, fmt::format("parameter '{}' is a {}, not a {}", name, ToString(p.type), ToString(type)));
    return nullptr;
  }
  if (m_graph) WarnOnce(name, fmt::format("the controller has no parameter '{}'", name));
  return nullptr;
}

// Adds a parameter only while there is no graph. With a graph, or when the name is already held
// under a type that does not fit, the result is null and the caller drops the write. The pointer
// lasts only until m_parameters next grows or is cleared.
Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type, bool create) {
  if (auto* p = static_cast<const Animator*>(this)->Find(name, type)) return const_cast<Parameter*>(p);
  bool known = std::any_of(m_parameters.begin(), m_parameters.end(), [&](const Parameter& p) { return p.name == name; });
  if (m_graph || known || !create) return nullptr;
  m_parameters.push_back({std::string(name), type});
  return &m_parameters.back();
}

void Animator::SetBool(std::string_view name, bool value) {
  // Find accepts a trigger where a bool is asked for, so the type is tested again; otherwise
  // SetBool could fire or clear a trigger.
  if (auto* p = Find(name, AnimatorParameterType::Bool, true); p && p->type == AnimatorParameterType::Bool) p->flag = value;
  else if (p) WarnOnce(name, fmt::format("parameter '{}' is a trigger, not a bool", name));
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Bool);
  return p && p->flag;
}

void Animator::SetTrigger(std::string_view name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, true)) p->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, false)) p->flag = false;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = Find(name, AnimatorParameterType::Float, true)) p->number = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Float);
  return p ? p->number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (auto* p = Find(name, AnimatorParameterType::Int, true)) p->integer = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Int);
  return p ? p->integer : 0;
}

bool Animator::HasParameter(std::string_view name) const {
  return std::any_of(m_parameters.begin(), m_parameters.end(), [&](const Parameter& p) { return p.name == name; });
}

// ------------------------------------------------------------------ states

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  return m_state >= 0 ? m_graph->states[m_state].name : kNone;
}

bool Animator::IsInState(std::string_view name) const { return m_state >= 0 && m_graph->states[m_state].name == name; }

// Compile admits only lengths above 0, so the division is sound. The result is not wrapped for
// loops: 4.5 s in a 2 s state gives 2.25.
float Animator::NormalizedTime() const { return m_state >= 0 ? m_stateTime / m_graph->states[m_state].length : 0.0f; }

// An empty list holds, leaving the decision to the exit time alone.
bool Animator::ConditionsHold(const AnimatorGraph::Transition& t) const {
  using M = AnimatorGraph::Mode;
  for (const auto& c : t.conditions) {
    const Parameter& p = m_parameters[c.parameter];
    float n = p.type == AnimatorParameterType::Float ? p.number : static_cast<float>(p.integer);
    bool holds = false;
    switch (c.mode) {
      case M::True: holds = p.flag; break;
      case M::False: holds = !p.flag; break;
      case M::Greater: holds = n > c.value; break;
      case M::Less: holds = n < c.value; break;
      // The asset's value is truncated first, so "equals" with 3.9 tests for 3.
      case M::Equals: holds = p.integer == static_cast<int>(c.value); break;
      case M::NotEqual: holds = p.integer != static_cast<int>(c.value); break;
    }
    if (!holds) return false;
  }
  return true;
}

// Stays true once reached, so a transition that also has conditions can fire at any later time in
// the state. In a 2 s state an exit time of 1.5 is reached after 3 s of state time.
bool Animator::ExitTimeReached(const AnimatorGraph::Transition& t) const {
  return t.exitTime < 0 || NormalizedTime() + kExitTimeSlack >= t.exitTime;
}

const AnimatorGraph::Transition* Animator::PickTransition() const {
  for (const auto& t : m_graph->anyState) {
    // Without this, a condition that stays true would re-enter the same state every frame.
    // Transitions listed under the state itself are not filtered this way.
    if (t.to == m_state && !t.canTransitionToSelf) continue;
    if (ExitTimeReached(t) && ConditionsHold(t)) return &t;
  }
  for (const auto& t : m_graph->fromState[m_state])
    if (ExitTimeReached(t) && ConditionsHold(t)) return &t;
  return nullptr;
}

void Animator::Advance(float dt) {
  float step = dt * std::max(0.0f, speed);
  // Written as a negation so that a NaN step stops here too.
  if (!(step > 0) || m_state < 0) return;
  auto graph = m_graph;  // stays alive even if a behaviour swaps the controller
  unsigned epoch = m_epoch;
  if (m_entryPending) {
    // Cleared before the call, so a restart made by a behaviour can set it again for the next
    // advance.
    m_entryPending = false;
    NotifyEnter();
    if (epoch != m_epoch || !IsActiveAndEnabled()) return;
  }
  // A frame of 0.02 s at animator speed 2 and state speed 0.5 adds 0.02 s.
  m_stateTime += step * graph->states[m_state].speed;
  if (const auto* t = PickTransition()) TakeTransition(*t);
}

// Triggers tested by this transition are consumed before any notification, so one set again by an
// exit or enter handler stays pending for a later frame. Other pending triggers are left alone.
void Animator::TakeTransition(const AnimatorGraph::Transition& t) {
  for (const auto& c : t.conditions)
    if (m_parameters[c.parameter].type == AnimatorParameterType::Trigger) m_parameters[c.parameter].flag = false;
  int to = t.to;
  float fade = t.duration;
  unsigned epoch = m_epoch;
  // m_state still names the old state during this call, so handlers that ask for the current state
  // get the one being left.
  NotifyExit();
  if (epoch != m_epoch) return;
  m_state = to;
  // Time played past the exit point is dropped: leaving a 1 s state at 1.015 s starts the next one
  // at 0.
  m_stateTime = 0;
  m_transitionDuration = fade;
  // An exit handler may have disabled the animator; the state has then moved on unannounced, and
  // enabling it again restarts from the entry state.
  if (IsActiveAndEnabled()) NotifyEnter();
}

void Animator::NotifyEnter() {
  // A copy, because a behaviour may swap the controller and with it the graph that owns the
  // string.
  const std::string name = CurrentStateName();
  const auto& components = GetGameObject().Components();
  for (size_t i = 0; i < components.size(); ++i) {  // by index: a behaviour may add components
    auto* b = dynamic_cast<StateBehaviour*>(components[i].get());
    if (b && b->IsActiveAndEnabled() && b->Listens(name))
      GuardedAnimationCall(*b, "State enter", [&] { b->OnStateEnter(*this, name); });
  }
  GuardedAnimationCall(*this, "State entered observer", [&] { stateEntered.Raise(name); });
}

void Animator::NotifyExit() {
  const std::string name = CurrentStateName();
  const auto& components = GetGameObject().Components();
  for (size_t i = 0; i < components.size(); ++i) {
    auto* b = dynamic_cast<StateBehaviour*>(components[i].get());
    if (b && b->IsActiveAndEnabled() && b->Listens(name))
      GuardedAnimationCall(*b, "State exit", [&] { b->OnStateExit(*this, name); });
  }
  GuardedAnimationCall(*this, "State exited observer", [&] { stateExited.Raise(name); });
}

}  // namespace wm
