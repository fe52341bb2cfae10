#include "ui/binding_labels.hpp"

std::string KeyLabel(wm::Key key) {
  if (key == wm::Key::Enter) return "Enter";
  return std::string(wm::WindowKeyName(key));
}

std::string PadLabel(wm::PadButton b) {
  using wm::PadButton;
  switch (b) {
    case PadButton::South: return "A";
    case PadButton::East: return "B";
    case PadButton::West: return "X";
    case PadButton::North: return "Y";
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::LeftTrigger: return "LT";
    case PadButton::RightTrigger: return "RT";
    case PadButton::LeftStick: return "LS";
    case PadButton::RightStick: return "RS";
    case PadButton::DPadUp: return "D-pad up";
    case PadButton::DPadDown: return "D-pad down";
    case PadButton::DPadLeft: return "D-pad left";
    case PadButton::DPadRight: return "D-pad right";
    default: return std::string(wm::PadButtonName(b));
  }
}

std::string ActionLabel(const wm::ActionMap& actions, const std::string& action, wm::InputDevice device) {
  const wm::ActionBinding* b = actions.Find(action);
  if (!b) return {};
  if (device == wm::InputDevice::Pad) return PadLabel(b->button);
  return KeyLabel(b->keys[0] != wm::Key::None ? b->keys[0] : b->keys[1]);
}
