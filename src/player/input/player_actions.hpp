#pragma once
// The player's actions, their default keys and controller buttons, and the preferences
// that keep the player's own bindings ("Binding.<action>", text as ActionMap::Format).
// Settings lists them in this order.
#include <string>

#include "platform/app/action_map.hpp"

namespace wm {
class World;
}

namespace PlayerActions {

inline constexpr const char* MoveForward = "MoveForward";
inline constexpr const char* MoveBack = "MoveBack";
inline constexpr const char* MoveLeft = "MoveLeft";
inline constexpr const char* MoveRight = "MoveRight";
inline constexpr const char* Use = "Use";  // use, grab, hide in a bed, get out
inline constexpr const char* Drop = "Drop";
inline constexpr const char* Crouch = "Crouch";
inline constexpr const char* Hint = "Hint";

// The world's action map with the player's actions defined and the stored bindings
// applied (once per world). A stored binding that cannot be read, or that takes a key
// another action has, is reported naming the preferences file and its key; that action
// keeps its default and the stored text is left as it was.
wm::ActionMap& Install(wm::World& world);
// Binds and stores; returns why it was refused (empty when made).
std::string BindKey(wm::World& world, const std::string& action, int slot, wm::Key key);
std::string BindButton(wm::World& world, const std::string& action, wm::PadButton button);
// Every action back to its defaults, stored.
void ResetToDefaults(wm::World& world);

}  // namespace PlayerActions
