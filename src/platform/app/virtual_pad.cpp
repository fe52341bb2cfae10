/*
 * Poses as a game controller by registering a virtual joystick with SDL, so that its buttons and
 * sticks arrive through SDL as a real device's would. Run turns split-up text commands into calls
 * of the other methods. Attach has to come first: without a device, button and stick changes are
 * silently dropped. Rumble travels the other way, from SDL into OnRumble, which gathers it in the
 * object.
 */
#include "platform/app/virtual_pad.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace wm {
namespace {

// Our buttons in SDL's controller-button order (the virtual device's button i is SDL's i).
int SdlButton(PadButton b) {
  switch (b) {
    case PadButton::South: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::East: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::West: return SDL_CONTROLLER_BUTTON_X;
    case PadButton::North: return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Guide: return SDL_CONTROLLER_BUTTON_GUIDE;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::LeftStick: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case PadButton::RightStick: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case PadButton::DPadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DPadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::DPadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DPadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    // Takes in the triggers, which are axes to SDL and are handled in SetButton; a negative result
    // means no button is set.
    default: return -1;
  }
}

// Clamping first keeps the cast in range. 0.5 gives 16384, and -1 gives -32767, so both directions
// reach equally far.
Sint16 AxisValue(float v) { return Sint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

VirtualPad::~VirtualPad() { Detach(); }

bool VirtualPad::Attach(std::string& error) {
  if (m_device) return true;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
  // One bit for each button and axis present: 15 buttons give 0x7FFF.
  desc.button_mask = (1u << desc.nbuttons) - 1;
  desc.axis_mask = (1u << desc.naxes) - 1;
  desc.name = "Virtual controller";
  // SDL hands this pointer back to OnRumble, so the object must stay at its address while
  // attached; the destructor detaches.
  desc.userdata = this;
  desc.Rumble = &VirtualPad::OnRumble;
  m_index = SDL_JoystickAttachVirtualEx(&desc);
  if (m_index < 0 || !(m_device = SDL_JoystickOpen(m_index))) {
    error = std::string("cannot attach a virtual controller: ") + SDL_GetError();
    // Undoes an attach whose open failed. The error text is read first, because a further SDL call
    // could replace it.
    if (m_index >= 0) SDL_JoystickDetachVirtual(m_index);
    m_index = -1;
    return false;
  }
  // Triggers rest at the bottom of their range.
  SDL_JoystickSetVirtualAxis(m_device, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(m_device, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  return true;
}

void VirtualPad::Detach() {
  if (!m_device) return;
  // Detaching finds the device by its index among those plugged in now.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(m_device)) {
      SDL_JoystickClose(m_device);
      SDL_JoystickDetachVirtual(i);
      m_device = nullptr;
      return;
    }
  SDL_JoystickClose(m_device);
  m_device = nullptr;
}

void VirtualPad::SetButton(PadButton b, bool down) {
  if (!m_device) return;
  // Triggers know only two positions here, fully pulled or at rest.
  if (b == PadButton::LeftTrigger || b == PadButton::RightTrigger) {
    SDL_JoystickSetVirtualAxis(m_device, b == PadButton::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
    return;
  }
  if (int i = SdlButton(b); i >= 0) SDL_JoystickSetVirtualButton(m_device, i, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::Press(PadButton b) { SetButton(b, true); }
void VirtualPad::Release(PadButton b) { SetButton(b, false); }

void VirtualPad::SetStick(PadStick stick, float x, float y) {
  if (!m_device) return;
  const bool left = stick == PadStick::Left;
  SDL_JoystickSetVirtualAxis(m_device, left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX, AxisValue(x));
  // SDL's y axes point down.
  SDL_JoystickSetVirtualAxis(m_device, left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY, AxisValue(-y));
}

int VirtualPad::OnRumble(void* self, unsigned short low, unsigned short high) {
  auto* pad = static_cast<VirtualPad*>(self);
  // Keeps the strongest rumble so far as 0..1: low 13107 with high 0 gives 0.2. A call with both
  // at zero, which stops the motors, leaves the peak alone but is still counted.
  pad->m_rumble = std::max(pad->m_rumble, std::max(low, high) / 65535.0f);
  ++pad->m_rumbles;
  return 0;
}

// True means the command was understood, not that a device received it: a press with none attached
// also returns true.
bool VirtualPad::Run(const std::vector<std::string>& a) {
  if (a.empty()) return false;
  if (a[0] == "attach" && a.size() == 1) {
    std::string error;
    return Attach(error);
  }
  if (a[0] == "detach" && a.size() == 1) {
    Detach();
    return true;
  }
  if ((a[0] == "press" || a[0] == "release") && a.size() == 2) {
    PadButton b = PadButtonFromName(a[1]);
    if (b == PadButton::None) return false;
    a[0] == "press" ? Press(b) : Release(b);
    return true;
  }
  if (a[0] == "stick" && a.size() == 4 && (a[1] == "Left" || a[1] == "Right")) {
    try {
      // stof throws on text that is no number or is out of range. Both values are converted before
      // the call, so a bad second one leaves the stick unmoved.
      SetStick(a[1] == "Left" ? PadStick::Left : PadStick::Right, std::stof(a[2]), std::stof(a[3]));
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace wm
