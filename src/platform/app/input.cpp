/*
 * Turns key, button, mouse and stick events that arrive at any moment into a state that holds
 * still for a whole frame. Feeders change the m_fed members and append to the change queues;
 * OnInput then moves these into the latched members, which the getters read. The fed state runs
 * ahead of the latched one, so a press is checked against what was fed before, not against what
 * the game sees. Script commands go through the same PressKey and ReleaseKey as other feeders, and
 * the static Input functions forward to the current world's system.
 */
#include "platform/app/input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/app/scripted_input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wm {
namespace {

// Each key's name (scripts, data) and the window's name of its physical key, in Key order.
struct KeyNames {
  std::string_view name;
  std::string_view window;
};
// The position in the table is the enum value, and the lookups cast it back to Key, so a change to
// the enum's order must be made here too. Entry 0 stands for None and is skipped by the searches.
constexpr std::array<KeyNames, static_cast<size_t>(Key::Count)> kKeyNames = {{
    {"", ""},
    {"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}, {"F", "F"}, {"G", "G"}, {"H", "H"}, {"I", "I"},
    {"J", "J"}, {"K", "K"}, {"L", "L"}, {"M", "M"}, {"N", "N"}, {"O", "O"}, {"P", "P"}, {"Q", "Q"}, {"R", "R"},
    {"S", "S"}, {"T", "T"}, {"U", "U"}, {"V", "V"}, {"W", "W"}, {"X", "X"}, {"Y", "Y"}, {"Z", "Z"},
    {"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"},
    {"9", "9"},
    {"UpArrow", "Up"}, {"DownArrow", "Down"}, {"LeftArrow", "Left"}, {"RightArrow", "Right"},
    {"Space", "Space"}, {"Enter", "Return"}, {"Escape", "Escape"}, {"Tab", "Tab"}, {"Backspace", "Backspace"},
    {"LeftShift", "Left Shift"}, {"RightShift", "Right Shift"}, {"LeftControl", "Left Ctrl"},
    {"RightControl", "Right Ctrl"}, {"LeftAlt", "Left Alt"}, {"RightAlt", "Right Alt"},
    {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"}, {"F5", "F5"}, {"F6", "F6"}, {"F7", "F7"},
    {"F8", "F8"}, {"F9", "F9"}, {"F10", "F10"}, {"F11", "F11"}, {"F12", "F12"},
}};

constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadButtonNames = {
    "", "South", "East", "West", "North", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "LeftTrigger", "RightTrigger"};

// Sizes are compared first because std::equal reads as many characters of b as a has. The casts
// matter since tolower is undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

size_t Bit(Key key) { return static_cast<size_t>(key); }
// Keeps None and out-of-range values away from the bitsets, whose operator[] does no bounds check.
bool Valid(Key key) { return key != Key::None && key < Key::Count; }
size_t Bit(PadButton b) { return static_cast<size_t>(b); }
bool Valid(PadButton b) { return b != PadButton::None && b < PadButton::Count; }

}  // namespace

std::string_view KeyName(Key key) { return key < Key::Count ? kKeyNames[Bit(key)].name : std::string_view{}; }
std::string_view WindowKeyName(Key key) { return key < Key::Count ? kKeyNames[Bit(key)].window : std::string_view{}; }

Key KeyFromWindowName(std::string_view windowName) {
  if (windowName.empty()) return Key::None;
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (kKeyNames[i].window == windowName) return static_cast<Key>(i);
  return Key::None;
}

std::string_view PadButtonName(PadButton b) { return b < PadButton::Count ? kPadButtonNames[Bit(b)] : std::string_view{}; }

PadButton PadButtonFromName(std::string_view name) {
  if (name.empty()) return PadButton::None;
  for (size_t i = 1; i < kPadButtonNames.size(); ++i)
    if (SameText(kPadButtonNames[i], name)) return static_cast<PadButton>(i);
  return PadButton::None;
}

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (SameText(kKeyNames[i].name, name)) return static_cast<Key>(i);
  return Key::None;
}

InputSystem::InputSystem(World& world) : m_world(world) {
  m_axes = {
      {"Horizontal", Key::D, Key::RightArrow, Key::A, Key::LeftArrow},
      {"Vertical", Key::W, Key::UpArrow, Key::S, Key::DownArrow},
  };
  auto& script = world.GetSystem<ScriptedInput>();
  // The handlers capture this, so the commands may run only while this system lives. Press and
  // release are queued together here, and the latch spreads them over two frames.
  script.AddCommand("key", [this](const std::vector<std::string>& a) {
    std::vector<Key> keys;
    if (!ParseKeys(a, keys)) return false;
    for (Key k : keys) {
      PressKey(k);
      ReleaseKey(k);
    }
    return true;
  });
  script.AddCommand("hold", [this](const std::vector<std::string>& a) {
    std::vector<Key> keys;
    if (!ParseKeys(a, keys)) return false;
    for (Key k : keys) PressKey(k);
    return true;
  });
  script.AddCommand("release", [this](const std::vector<std::string>& a) {
    std::vector<Key> keys;
    if (!ParseKeys(a, keys)) return false;
    for (Key k : keys) ReleaseKey(k);
    return true;
  });
}

// Callers act only after the whole list has parsed, so one unknown name means that no key of the
// command changes. On failure out may already hold the names before the bad one.
bool InputSystem::ParseKeys(const std::vector<std::string>& names, std::vector<Key>& out) const {
  if (names.empty()) return false;
  for (const std::string& n : names) {
    Key k = KeyFromName(n);
    if (k == Key::None) {
      Log::Warn("script: no key named '{}'", n);
      return false;
    }
    out.push_back(k);
  }
  return true;
}

// Tested against m_fedHeld, so press, release, press between two latches queues all three changes,
// while a repeated press of a held key queues nothing.
void InputSystem::PressKey(Key key) {
  if (!Valid(key) || m_fedHeld[Bit(key)]) return;
  m_fedDevice = InputDevice::KeyboardMouse;
  m_fedHeld.set(Bit(key));
  m_changes.push_back({key, true});
}

void InputSystem::ReleaseKey(Key key) {
  if (!Valid(key) || !m_fedHeld[Bit(key)]) return;
  m_fedHeld.reset(Bit(key));
  m_changes.push_back({key, false});
}

// Queues ordinary releases, so presses still waiting are seen first. Pad buttons and sticks keep
// their state.
void InputSystem::ReleaseAllKeys() {
  for (size_t i = 1; i < m_fedHeld.size(); ++i)
    if (m_fedHeld[i]) ReleaseKey(static_cast<Key>(i));
}

void InputSystem::MoveMouse(Vec2 delta) {
  // A NaN or infinity would spoil the whole sum until the next latch, so such a movement is
  // dropped.
  if (std::isfinite(delta.x) && std::isfinite(delta.y)) m_fedMouse = m_fedMouse + delta;
}

void InputSystem::PressButton(PadButton b) {
  if (!Valid(b) || m_fedButtons[Bit(b)]) return;
  m_fedButtons.set(Bit(b));
  m_buttonChanges.push_back({b, true});
  m_fedDevice = InputDevice::Pad;
}

void InputSystem::ReleaseButton(PadButton b) {
  if (!Valid(b) || !m_fedButtons[Bit(b)]) return;
  m_fedButtons.reset(Bit(b));
  m_buttonChanges.push_back({b, false});
}

void InputSystem::SetStick(PadStick stick, Vec2 v) {
  if (stick >= PadStick::Count || !std::isfinite(v.x) || !std::isfinite(v.y)) return;
  // Each axis is clamped on its own, so a diagonal may be as long as (1, 1).
  v = {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
  // A stick reporting its rest position does not make the pad the last device.
  if (v.x != 0 || v.y != 0) m_fedDevice = InputDevice::Pad;
  m_fedSticks[static_cast<size_t>(stick)] = v;
}

void InputSystem::Rumble(float strength, float seconds) {
  // Written as negated comparisons so that NaN is refused as well.
  if (!(strength > 0) || !(seconds > 0)) return;
  // Requests not yet taken merge by the larger of each value: 0.3 for 1 s and 0.8 for 0.2 s become
  // 0.8 for 1 s.
  m_rumbleStrength = std::max(m_rumbleStrength, std::min(strength, 1.0f));
  m_rumbleSeconds = std::max(m_rumbleSeconds, seconds);
}

// Hands the merged request over once and clears it; when there is none, the outputs stay
// untouched.
bool InputSystem::TakeRumble(float& strength, float& seconds) {
  if (m_rumbleSeconds <= 0) return false;
  strength = m_rumbleStrength;
  seconds = m_rumbleSeconds;
  m_rumbleStrength = m_rumbleSeconds = 0;
  return true;
}

void InputSystem::OnInput() {
  // One change per key per frame; the rest wait for the next frames, in order.
  Keys previous = m_down, changed;
  m_laterChanges.clear();
  for (const Change& c : m_changes) {
    // Order holds per key, not across keys: F down, F up, W down gives F and W down in this frame
    // and F up in the next.
    if (changed[Bit(c.key)]) {
      m_laterChanges.push_back(c);
      continue;
    }
    changed.set(Bit(c.key));
    m_down[Bit(c.key)] = c.down;
  }
  // The postponed changes become the queue, ahead of anything fed later; the old list is cleared
  // at the next latch.
  m_changes.swap(m_laterChanges);
  // With at most one change per key, comparing before and after misses no edge.
  m_wentDown = m_down & ~previous;
  m_wentUp = previous & ~m_down;

  m_mouseDelta = m_fedMouse;
  m_fedMouse = {};

  Buttons previousButtons = m_buttons, changedButtons;
  m_laterButtonChanges.clear();
  for (const ButtonChange& c : m_buttonChanges) {
    if (changedButtons[Bit(c.button)]) {
      m_laterButtonChanges.push_back(c);
      continue;
    }
    changedButtons.set(Bit(c.button));
    m_buttons[Bit(c.button)] = c.down;
  }
  m_buttonChanges.swap(m_laterButtonChanges);
  m_buttonsWentDown = m_buttons & ~previousButtons;
  m_sticks[0] = m_fedSticks[0];
  m_sticks[1] = m_fedSticks[1];
  m_device = m_fedDevice;

  // Must follow the key latch, since Raw reads m_down. At 60 frames a second the step is 0.05, so
  // going from 0 to 1 takes a third of a second.
  float step = kAxisSpeed * m_world.GetTime().unscaledDeltaTime;
  for (Axis& axis : m_axes) {
    float target = Raw(axis);
    // At 0.8 with the opposite key now held, the value drops to 0 and then moves one step, to
    // -0.05. The min and max below stop it from overshooting the target.
    if (target * axis.value < 0) axis.value = 0;  // reversing starts from rest
    if (axis.value < target) axis.value = std::min(target, axis.value + step);
    else axis.value = std::max(target, axis.value - step);
  }
}

bool InputSystem::GetKey(Key key) const { return Valid(key) && m_down[Bit(key)]; }
bool InputSystem::GetKeyDown(Key key) const { return Valid(key) && m_wentDown[Bit(key)]; }
bool InputSystem::GetKeyUp(Key key) const { return Valid(key) && m_wentUp[Bit(key)]; }
bool InputSystem::GetButton(PadButton b) const { return Valid(b) && m_buttons[Bit(b)]; }
bool InputSystem::GetButtonDown(PadButton b) const { return Valid(b) && m_buttonsWentDown[Bit(b)]; }

// Names must match exactly, including case. The warned names are kept as string copies, since the
// caller's view may not outlive the call; the list is mutable so that const getters can add to it.
const InputSystem::Axis* InputSystem::FindAxis(std::string_view name) const {
  for (const Axis& a : m_axes)
    if (a.name == name) return &a;
  if (std::find(m_warnedAxes.begin(), m_warnedAxes.end(), name) == m_warnedAxes.end()) {
    m_warnedAxes.emplace_back(name);
    Log::Warn("Input: no axis named '{}' (reads 0)", name);
  }
  return nullptr;
}

// Either key of a side counts once, so D and Right together still give 1, and opposite sides held
// together cancel to 0.
float InputSystem::Raw(const Axis& axis) const {
  bool plus = GetKey(axis.positive) || GetKey(axis.positiveAlt);
  bool minus = GetKey(axis.negative) || GetKey(axis.negativeAlt);
  return float(plus) - float(minus);
}

float InputSystem::GetAxis(std::string_view axis) const {
  const Axis* a = FindAxis(axis);
  return a ? a->value : 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view axis) const {
  const Axis* a = FindAxis(axis);
  return a ? Raw(*a) : 0.0f;
}

// --- the current world's input ---

namespace {
// Looked up on every call and not cached, so the functions below follow a change of the current
// world.
InputSystem& Current() { return World::Current().GetSystem<InputSystem>(); }
}  // namespace

bool Input::GetKey(Key key) { return Current().GetKey(key); }
bool Input::GetKeyDown(Key key) { return Current().GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return Current().GetKeyUp(key); }
float Input::GetAxis(std::string_view axis) { return Current().GetAxis(axis); }
float Input::GetAxisRaw(std::string_view axis) { return Current().GetAxisRaw(axis); }
Vec2 Input::MouseDelta() { return Current().MouseDelta(); }
bool Input::GetButton(PadButton b) { return Current().GetButton(b); }
bool Input::GetButtonDown(PadButton b) { return Current().GetButtonDown(b); }
Vec2 Input::Stick(PadStick stick) { return Current().Stick(stick); }
InputDevice Input::LastDevice() { return Current().LastDevice(); }
void Input::Rumble(float strength, float seconds) { Current().Rumble(strength, seconds); }

}  // namespace wm
