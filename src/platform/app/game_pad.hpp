#pragma once
// The game controller in use, through SDL's game-controller API: the first one plugged in
// is taken, and the next one when it is pulled out. Its buttons and sticks go through the
// input journal like keys; while the screens steer (a panel is up, or no play), the D-pad
// and left stick move the focus, South presses and East goes back; Start is Escape
// everywhere (pause, close). Rumble asked through Input::Rumble is played on it.
#include <memory>
#include <vector>

#include "platform/app/input.hpp"
#include "platform/app/virtual_pad.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace wm {

class World;
class InputJournal;
struct UiKeys;

class GamePad {
 public:
  // Stick travel below this reads as rest; a trigger past this counts as pressed.
  static constexpr float kDeadZone = 0.2f;
  static constexpr float kTriggerPress = 0.5f;

  ~GamePad();
  // Starts SDL's controller subsystem and adds the script command "pad" (VirtualPad).
  void Open(World& world);
  void Close();
  bool Connected() const { return m_pad != nullptr; }
  // One window event; true when it was the controller's.
  bool Event(const SDL_Event& e, InputJournal& input, bool navigating, UiKeys& keys);
  // After the events: the sticks' places and any rumble asked for.
  void Frame(InputJournal& input, InputSystem& system);
  VirtualPad& Virtual() { return m_virtual; }

 private:
  void Take(int deviceIndex);
  void Release(InputJournal& input);
  _SDL_GameController* m_pad = nullptr;
  int m_instance = -1;
  bool m_subsystem = false;
  float m_axes[6] = {};
  Vec2 m_fedSticks[2];
  bool m_triggers[2] = {};
  int m_flick = 0;  // the left stick's last menu step (-1 down, 1 up, 0 rest)
  VirtualPad m_virtual;
};

}  // namespace wm
