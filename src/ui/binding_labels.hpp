#pragma once
// How prompts and Settings name keys and controller buttons: "F", "Left Ctrl", "A", "LB".
// Controller buttons are named by the common pad's face letters (South is "A").
#include <string>

#include "platform/app/action_map.hpp"

std::string KeyLabel(wm::Key key);
std::string PadLabel(wm::PadButton button);
// The key or button that does `action` on the device in use ("" when it has none).
std::string ActionLabel(const wm::ActionMap& actions, const std::string& action, wm::InputDevice device);
