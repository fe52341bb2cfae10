#pragma once
// Named actions and the keys and controller buttons that do them. The game defines its
// actions (names, the order Settings lists them, defaults); players rebind them. A key or
// button does at most one action: binding one already in use is refused, naming the
// action that has it. Keys the window keeps for itself (Escape, F11) are never bound.
//
//   actions.Define("Use", {{Key::F, Key::E}, PadButton::South});
//   if (input.ActionDown("Use")) Use();
//
// A binding's text form, as the preferences keep it: "F E South" (primary key,
// alternative key, button; "-" for none).
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/input.hpp"
#include "platform/core/engine_system.hpp"

namespace wm {

class World;

struct ActionBinding {
  Key keys[2] = {Key::None, Key::None};  // primary, alternative
  PadButton button = PadButton::None;
  bool operator==(const ActionBinding&) const = default;
};

class ActionMap : public EngineSystem {
 public:
  static constexpr int kKeySlots = 2;
  explicit ActionMap(World& world) : m_world(&world) {}
  ActionMap() = default;  // a map without input (tests of the bindings alone)

  // Adds an action; one already there keeps its binding.
  void Define(const std::string& name, ActionBinding defaults);
  // This frame's state of an action: any of its keys or its button (InputSystem's latch).
  bool Held(std::string_view action) const;
  bool Down(std::string_view action) const;
  const std::vector<std::string>& Names() const { return m_names; }
  // The action's binding, or null when there is no such action.
  const ActionBinding* Find(std::string_view action) const;
  const ActionBinding* Defaults(std::string_view action) const;

  // Why a binding was refused, for the player: empty when it was made.
  //   "in use by Drop", "kept by the window", "no action Jump"
  std::string BindKey(std::string_view action, int slot, Key key);
  std::string BindButton(std::string_view action, PadButton button);
  // Sets a whole binding read from the preferences, with the same checks.
  std::string Set(std::string_view action, const ActionBinding& binding);
  void ResetToDefaults();
  // Counts changes of any binding (screens that name keys redraw on a new value).
  int Revision() const { return m_revision; }

  // The action that holds a key or button, or "" (`except` is not counted).
  std::string_view HolderOf(Key key, std::string_view except = {}) const;
  std::string_view HolderOf(PadButton button, std::string_view except = {}) const;
  static bool Reserved(Key key) { return key == Key::Escape || key == Key::F11; }

  static std::string Format(const ActionBinding& binding);
  // False with `error` ("'Q Q' names a key twice") when the text is not a binding.
  static bool Parse(std::string_view text, ActionBinding& out, std::string& error);

 private:
  struct Action {
    std::string name;
    ActionBinding binding, defaults;
  };
  Action* Get(std::string_view name);
  const Action* Get(std::string_view name) const;
  World* m_world = nullptr;
  int m_revision = 0;
  std::vector<Action> m_actions;
  std::vector<std::string> m_names;
};

}  // namespace wm
