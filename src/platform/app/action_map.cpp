/*
 * Keeps a list of named actions, each with its current binding and its defaults, and answers
 * whether an action's keys or button are held or went down. Lookups go through Get, a linear
 * search by name. Single changes pass BindKey and BindButton, which refuse a key or button another
 * action holds and return the reason as text; Set builds on both. Format and Parse turn a binding
 * into text and back without touching the map.
 */
#include "platform/app/action_map.hpp"

#include <sstream>

#include "platform/core/world.hpp"

namespace wm {

void ActionMap::Define(const std::string& name, ActionBinding defaults) {
  // The first definition wins. The defaults become the binding without the checks of BindKey, so
  // they must not clash with another action's.
  if (Get(name)) return;
  m_actions.push_back({name, defaults, defaults});
  m_names.push_back(name);
}

bool ActionMap::Held(std::string_view action) const {
  const Action* a = Get(action);
  if (!a || !m_world) return false;
  const InputSystem& in = m_world->GetSystem<InputSystem>();
  return in.GetKey(a->binding.keys[0]) || in.GetKey(a->binding.keys[1]) || in.GetButton(a->binding.button);
}

bool ActionMap::Down(std::string_view action) const {
  const Action* a = Get(action);
  if (!a || !m_world) return false;
  const InputSystem& in = m_world->GetSystem<InputSystem>();
  return in.GetKeyDown(a->binding.keys[0]) || in.GetKeyDown(a->binding.keys[1]) || in.GetButtonDown(a->binding.button);
}

ActionMap::Action* ActionMap::Get(std::string_view name) {
  for (Action& a : m_actions)
    if (a.name == name) return &a;
  return nullptr;
}
const ActionMap::Action* ActionMap::Get(std::string_view name) const {
  return const_cast<ActionMap*>(this)->Get(name);
}

const ActionBinding* ActionMap::Find(std::string_view action) const {
  const Action* a = Get(action);
  return a ? &a->binding : nullptr;
}
const ActionBinding* ActionMap::Defaults(std::string_view action) const {
  const Action* a = Get(action);
  return a ? &a->defaults : nullptr;
}

std::string_view ActionMap::HolderOf(Key key, std::string_view except) const {
  // Empty slots belong to nobody. Otherwise an action with a free slot would count as the holder
  // of None, and BindKey could not clear another action's key.
  if (key == Key::None) return {};
  for (const Action& a : m_actions)
    if (a.name != except && (a.binding.keys[0] == key || a.binding.keys[1] == key)) return a.name;
  return {};
}
std::string_view ActionMap::HolderOf(PadButton button, std::string_view except) const {
  if (button == PadButton::None) return {};
  for (const Action& a : m_actions)
    if (a.name != except && a.binding.button == button) return a.name;
  return {};
}

std::string ActionMap::BindKey(std::string_view action, int slot, Key key) {
  Action* a = Get(action);
  if (!a) return "no action " + std::string(action);
  if (slot < 0 || slot >= kKeySlots) return "no key slot " + std::to_string(slot);
  if (Reserved(key)) return "kept by the window";
  if (std::string_view holder = HolderOf(key, a->name); !holder.empty()) return "in use by " + std::string(holder);
  // HolderOf skipped this action, so its other slot is checked here: 1 - slot turns 0 into 1 and 1
  // into 0.
  if (key != Key::None && a->binding.keys[1 - slot] == key) return "in use by " + a->name;
  a->binding.keys[slot] = key;
  ++m_revision;
  return {};
}

std::string ActionMap::BindButton(std::string_view action, PadButton button) {
  Action* a = Get(action);
  if (!a) return "no action " + std::string(action);
  if (std::string_view holder = HolderOf(button, a->name); !holder.empty()) return "in use by " + std::string(holder);
  a->binding.button = button;
  ++m_revision;
  return {};
}

std::string ActionMap::Set(std::string_view action, const ActionBinding& binding) {
  Action* a = Get(action);
  if (!a) return "no action " + std::string(action);
  const ActionBinding before = a->binding;
  // Emptied first so the action's old keys cannot refuse the new ones: going from F E to E F, E
  // for slot 0 would otherwise meet the E still in slot 1.
  a->binding = {};
  std::string why;
  for (int slot = 0; slot < kKeySlots && why.empty(); ++slot) why = BindKey(action, slot, binding.keys[slot]);
  if (why.empty()) why = BindButton(action, binding.button);
  // All or nothing: a refused button puts the old keys back too.
  if (!why.empty()) a->binding = before;
  return why;
}

void ActionMap::ResetToDefaults() {
  // Copied directly, since BindKey would refuse a default key that an action later in the list
  // still holds.
  for (Action& a : m_actions) a.binding = a.defaults;
  ++m_revision;
}

std::string ActionMap::Format(const ActionBinding& b) {
  auto part = [](std::string_view name) { return name.empty() ? std::string("-") : std::string(name); };
  return part(KeyName(b.keys[0])) + " " + part(KeyName(b.keys[1])) + " " + part(PadButtonName(b.button));
}

bool ActionMap::Parse(std::string_view text, ActionBinding& out, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string parts[3], extra;
  if (!(in >> parts[0] >> parts[1] >> parts[2]) || (in >> extra)) {
    error = "'" + std::string(text) + "' is not two keys and a button (\"F E South\", '-' for none)";
    return false;
  }
  ActionBinding b;
  for (int i = 0; i < 2; ++i) {
    if (parts[i] == "-") continue;
    b.keys[i] = KeyFromName(parts[i]);
    if (b.keys[i] == Key::None) {
      error = "no key named '" + parts[i] + "'";
      return false;
    }
  }
  if (b.keys[0] != Key::None && b.keys[0] == b.keys[1]) {
    error = "'" + std::string(text) + "' names a key twice";
    return false;
  }
  if (parts[2] != "-") {
    b.button = PadButtonFromName(parts[2]);
    if (b.button == PadButton::None) {
      error = "no controller button named '" + parts[2] + "'";
      return false;
    }
  }
  // Written only on success, so a failed parse leaves the caller's binding as it was. Reserved
  // keys and clashes with other actions are left to Set.
  out = b;
  return true;
}

}  // namespace wm
