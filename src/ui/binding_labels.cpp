/*
 * Turns keys, controller buttons and whole actions into the words a prompt shows. ActionLabel
 * finds an action's binding and passes its button to PadLabel or its key to KeyLabel. Names that
 * are words go through Named, which asks the term table; single letters and pad abbreviations are
 * the same in each language and skip it.
 */
#include "ui/binding_labels.hpp"

#include "platform/core/world.hpp"
#include "platform/services/term_table.hpp"

namespace {

// A name that reads differently in each language, from its term ("KeyUp"); as written
// where the tables are not loaded.
std::string Named(const char* term, const char* name) {
  // Without a world there is no term table to ask. A missing or empty term also falls through to
  // the built-in name, so "KeyUp" without a translation gives "Up".
  if (wm::World::HasCurrent())
    if (const std::string* text = wm::World::Current().GetSystem<wm::TermTable>().Find(term); text && !text->empty()) return *text;
  return name;
}

}  // namespace

std::string KeyLabel(wm::Key key) {
  using wm::Key;
  switch (key) {
    case Key::Enter: return Named("KeyEnter", "Enter");
    case Key::Escape: return Named("KeyEsc", "Esc");
    case Key::Space: return Named("KeySpace", "Space");
    case Key::Backspace: return Named("KeyBackspace", "Backspace");
    case Key::UpArrow: return Named("KeyUp", "Up");
    case Key::DownArrow: return Named("KeyDown", "Down");
    case Key::LeftArrow: return Named("KeyLeft", "Left");
    case Key::RightArrow: return Named("KeyRight", "Right");
    case Key::LeftControl: return Named("KeyLeftCtrl", "Left Ctrl");
    case Key::RightControl: return Named("KeyRightCtrl", "Right Ctrl");
    case Key::LeftShift: return Named("KeyLeftShift", "Left Shift");
    case Key::RightShift: return Named("KeyRightShift", "Right Shift");
    case Key::LeftAlt: return Named("KeyLeftAlt", "Left Alt");
    case Key::RightAlt: return Named("KeyRightAlt", "Right Alt");
    // Keys without a term of their own are named by the platform.
    default: return std::string(wm::WindowKeyName(key));
  }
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
    case PadButton::DPadUp: return Named("PadDPadUp", "D-pad up");
    case PadButton::DPadDown: return Named("PadDPadDown", "D-pad down");
    case PadButton::DPadLeft: return Named("PadDPadLeft", "D-pad left");
    case PadButton::DPadRight: return Named("PadDPadRight", "D-pad right");
    case PadButton::Back: return Named("PadBack", "Back");
    default: return std::string(wm::PadButtonName(b));
  }
}

// An unknown action gives an empty string, which ActionPrompts takes as a sign to leave the key
// out. Any device but the pad is answered with a key.
std::string ActionLabel(const wm::ActionMap& actions, const std::string& action, wm::InputDevice device) {
  const wm::ActionBinding* b = actions.Find(action);
  if (!b) return {};
  if (device == wm::InputDevice::Pad) return PadLabel(b->button);
  // Only one key is named, the first if it is set: F and Enter give "F", while None and
  // RightControl give "Right Ctrl".
  return KeyLabel(b->keys[0] != wm::Key::None ? b->keys[0] : b->keys[1]);
}
