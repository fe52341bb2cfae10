#pragma once
// Keyboard and mouse as game code reads them: the state is latched once a frame, at
// frame step 1, so every component sees the same keys for the whole frame.
//
//   if (wm::Input::GetKeyDown(wm::Key::F)) Use();
//   wm::Vec3 move{wm::Input::GetAxis("Horizontal"), 0, wm::Input::GetAxis("Vertical")};
//
// Devices feed the InputSystem between latches: the desktop front end from its window
// events (it runs earlier in step 1), scripts through the commands below, tests directly:
//   2.0 key F              press F for one frame
//   2.0 hold W LeftShift   hold keys until released
//   4.0 release W
// Key names are those of KeyName, compared without case.
//
// Axes: "Horizontal" (D or Right +1, A or Left -1) and "Vertical" (W or Up +1, S or Down
// -1). GetAxisRaw reads -1, 0 or 1; GetAxis eases toward it at kAxisSpeed per second of
// unscaled time (input keeps working while the game is paused), and jumps through 0 when
// the direction reverses. Other axis names read 0, with one warning per name.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/core/math.hpp"

namespace wm {

class World;

enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// A game controller's buttons, by place (South is the bottom face button), as SDL's
// game-controller API names them; the triggers count as buttons past half travel.
enum class PadButton : uint8_t {
  None,
  South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, LeftTrigger, RightTrigger,
  Count
};
// The sticks of a game controller, x right and y up, each in -1..1.
enum class PadStick : uint8_t { Left, Right, Count };
// The device the player used last: prompts name its keys or buttons.
enum class InputDevice : uint8_t { KeyboardMouse, Pad, Touch };

// "South", "LeftShoulder", "DPadUp"; "" for None.
std::string_view PadButtonName(PadButton button);
// The button of a name, compared without case; None when no button has it.
PadButton PadButtonFromName(std::string_view name);

// "A", "7", "UpArrow", "Space", "LeftControl", "F5"; "" for None.
std::string_view KeyName(Key key);
// The key of a name, compared without case; None when no key has it.
Key KeyFromName(std::string_view name);
// The window's name of the key ("Left Ctrl", "Up", "Return"), and back (exact); the
// desktop front end reads keys this way.
std::string_view WindowKeyName(Key key);
Key KeyFromWindowName(std::string_view windowName);

class InputSystem : public EngineSystem {
 public:
  static constexpr float kAxisSpeed = 3.0f;  // GetAxis change per second

  // Adds the script commands key, hold and release to the world's ScriptedInput.
  explicit InputSystem(World& world);

  // After scripted input (-100) and the desktop front end (-95), which feed it.
  int Order() const override { return -90; }
  // Latches what was fed since the last frame.
  void OnInput() override;

  // --- feeding (read at the next latch) ---
  // Every press and release is seen in a frame of its own, in order, one change per key
  // per frame: a key pressed and released between two frames reads as held for one frame,
  // and a second tap right after it comes a frame later. Pressing a held key, or releasing
  // a key that is up, does nothing.
  void PressKey(Key key);
  void ReleaseKey(Key key);
  // Everything up, e.g. when the window loses the keyboard.
  void ReleaseAllKeys();
  // Pointer movement in pixels (x right, y up); movements add up until the next latch.
  void MoveMouse(Vec2 delta);
  // A game controller's buttons, latched like keys; a stick holds its place until moved.
  void PressButton(PadButton button);
  void ReleaseButton(PadButton button);
  void SetStick(PadStick stick, Vec2 value);
  // A touch reached the window (the touch overlays show from then on).
  void NoteTouch() { m_fedDevice = InputDevice::Touch; }
  // Asks the controller in use to rumble (0..1 strength, seconds); the window takes it.
  void Rumble(float strength, float seconds);
  bool TakeRumble(float& strength, float& seconds);

  // --- this frame's state ---
  bool GetKey(Key key) const;
  // Went down (up) at this frame's latch.
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  float GetAxis(std::string_view axis) const;
  float GetAxisRaw(std::string_view axis) const;
  // Pointer movement fed since the last frame.
  Vec2 MouseDelta() const { return m_mouseDelta; }
  bool GetButton(PadButton button) const;
  bool GetButtonDown(PadButton button) const;
  Vec2 Stick(PadStick stick) const { return m_sticks[static_cast<size_t>(stick)]; }
  InputDevice LastDevice() const { return m_device; }

 private:
  using Keys = std::bitset<static_cast<size_t>(Key::Count)>;
  struct Change {
    Key key;
    bool down;
  };
  struct Axis {
    std::string_view name;
    Key positive, positiveAlt, negative, negativeAlt;
    float value = 0;  // eased
  };
  const Axis* FindAxis(std::string_view name) const;
  float Raw(const Axis& axis) const;
  bool ParseKeys(const std::vector<std::string>& names, std::vector<Key>& out) const;

  World& m_world;
  Keys m_fedHeld;                   // as the feeders left the keys
  std::vector<Change> m_changes;    // fed, not yet latched, oldest first
  std::vector<Change> m_laterChanges;  // scratch of the latch
  Keys m_down, m_wentDown, m_wentUp;   // latched
  Vec2 m_fedMouse, m_mouseDelta;
  using Buttons = std::bitset<static_cast<size_t>(PadButton::Count)>;
  struct ButtonChange {
    PadButton button;
    bool down;
  };
  Buttons m_fedButtons, m_buttons, m_buttonsWentDown;
  std::vector<ButtonChange> m_buttonChanges, m_laterButtonChanges;
  Vec2 m_fedSticks[2], m_sticks[2];
  InputDevice m_fedDevice = InputDevice::KeyboardMouse, m_device = InputDevice::KeyboardMouse;
  float m_rumbleStrength = 0, m_rumbleSeconds = 0;
  std::vector<Axis> m_axes;
  mutable std::vector<std::string> m_warnedAxes;
};

// The current world's input.
struct Input {
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis);
  static Vec2 MouseDelta();
  static bool GetButton(PadButton button);
  static bool GetButtonDown(PadButton button);
  static Vec2 Stick(PadStick stick);
  static InputDevice LastDevice();
  static void Rumble(float strength, float seconds);
};

}  // namespace wm
