/*
 * Defines the player's actions in the world's action map, lays the stored bindings over the
 * defaults, and writes changes back to the preferences. Each public function goes through Install
 * first, so callers need no set-up order of their own. A change is made in the map first and
 * stored only if the map accepted it.
 */
#include "player/input/player_actions.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/io/preferences.hpp"

namespace PlayerActions {
namespace {

using wm::ActionBinding;
using wm::Key;
using wm::PadButton;

// For example, the action "Use" is kept under "Binding.Use".
std::string PrefKey(const std::string& action) { return "Binding." + action; }

void Store(const wm::ActionMap& map, const std::string& action) {
  if (const ActionBinding* b = map.Find(action)) wm::Preferences::SetString(PrefKey(action), wm::ActionMap::Format(*b));
}

}  // namespace

wm::ActionMap& Install(wm::World& world) {
  wm::ActionMap& map = world.GetSystem<wm::ActionMap>();
  // Use doubles as the mark that this world is already set up. Later calls, such as the one made
  // each frame, return here without reading preferences or undoing a rebinding.
  if (map.Find(Use)) return map;
  map.Define(MoveForward, {{Key::W, Key::UpArrow}, PadButton::None});
  map.Define(MoveBack, {{Key::S, Key::DownArrow}, PadButton::None});
  map.Define(MoveLeft, {{Key::A, Key::LeftArrow}, PadButton::None});
  map.Define(MoveRight, {{Key::D, Key::RightArrow}, PadButton::None});
  map.Define(Use, {{Key::F, Key::E}, PadButton::South});
  map.Define(Drop, {{Key::G, Key::None}, PadButton::West});
  map.Define(Crouch, {{Key::LeftControl, Key::C}, PadButton::East});
  map.Define(Hint, {{Key::H, Key::None}, PadButton::Back});
  // Stored bindings may swap keys between actions: clear them all first, then set each,
  // so a swap stored whole reads back whole.
  std::vector<std::pair<std::string, ActionBinding>> stored;
  for (const std::string& action : map.Names()) {
    const std::string key = PrefKey(action);
    if (!wm::Preferences::Has(key)) continue;
    ActionBinding b;
    std::string error;
    // Text that does not parse never enters the stored list, so the clearing loop below passes the
    // action by and its defaults stay.
    if (!wm::ActionMap::Parse(wm::Preferences::GetString(key), b, error)) {
      wm::Log::Error("{}: \"{}\": {}; the default binding of {} is used", wm::Preferences::Store().FilePath(), key, error, action);
      continue;
    }
    stored.emplace_back(action, b);
  }
  for (const auto& [action, b] : stored) map.Set(action, {});
  for (const auto& [action, b] : stored) {
    // Set returns the reason for a refusal, empty on success. Say Use is stored with G and Drop
    // with F: both were emptied first, so neither meets the other's old default.
    if (std::string why = map.Set(action, b); !why.empty()) {
      wm::Log::Error("{}: \"{}\": {} ({}); the default binding of {} is used", wm::Preferences::Store().FilePath(),
                     PrefKey(action), wm::ActionMap::Format(b), why, action);
      // The clearing loop left this action without keys, so its defaults have to be put back
      // explicitly.
      map.Set(action, *map.Defaults(action));
    }
  }
  return map;
}

// A refused key leaves the stored text untouched; the reason goes back to the caller.
std::string BindKey(wm::World& world, const std::string& action, int slot, Key key) {
  wm::ActionMap& map = Install(world);
  std::string why = map.BindKey(action, slot, key);
  if (why.empty()) Store(map, action);
  return why;
}

std::string BindButton(wm::World& world, const std::string& action, PadButton button) {
  wm::ActionMap& map = Install(world);
  std::string why = map.BindButton(action, button);
  if (why.empty()) Store(map, action);
  return why;
}

void ResetToDefaults(wm::World& world) {
  wm::ActionMap& map = Install(world);
  map.ResetToDefaults();
  // Defaults are written out as text too, replacing whatever was stored, including text that could
  // not be read.
  for (const std::string& action : map.Names()) Store(map, action);
}

}  // namespace PlayerActions
