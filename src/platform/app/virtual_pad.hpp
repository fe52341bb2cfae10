#pragma once
// A game controller made in software through SDL's virtual joysticks: it plugs in, its
// buttons and sticks move and it feels rumble as a real one, through the same SDL
// game-controller path. Scripts and tests drive it:
//   2.0 pad attach             plug a controller in
//   2.5 pad press South        hold a button (names as PadButtonName)
//   3.0 pad release South
//   3.0 pad stick Left 0 1     hold a stick (x right, y up, -1..1) until moved again
//   9.0 pad detach             pull it out
// Needs SDL's joystick subsystem (the window starts it).
#include <string>
#include <vector>

#include "platform/app/input.hpp"

struct _SDL_Joystick;

namespace wm {

class VirtualPad {
 public:
  ~VirtualPad();
  // False with `error` when SDL cannot make the device.
  bool Attach(std::string& error);
  void Detach();
  bool Attached() const { return m_device != nullptr; }
  void Press(PadButton button);
  void Release(PadButton button);
  void SetStick(PadStick stick, float x, float y);
  // The strongest rumble asked of it so far (0..1), and how many times it was asked.
  float StrongestRumble() const { return m_rumble; }
  int Rumbles() const { return m_rumbles; }
  // Runs one script command's arguments ("press South"); false when they are not one.
  bool Run(const std::vector<std::string>& args);

 private:
  static int OnRumble(void* self, unsigned short low, unsigned short high);
  void SetButton(PadButton button, bool down);
  _SDL_Joystick* m_device = nullptr;
  int m_index = -1;
  float m_rumble = 0;
  int m_rumbles = 0;
};

}  // namespace wm
