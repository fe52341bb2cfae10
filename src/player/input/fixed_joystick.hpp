#pragma once
// FixedJoystick: the movement joystick at a fixed place on screen (GameManager's
// leftJoyStick). It is the platform joystick as it is: Horizontal(), Vertical() in -1..1
// and ResetInput().
#include "platform/ui/widgets.hpp"

class FixedJoystick : public wm::Joystick {
  WM_COMPONENT(FixedJoystick, wm::Joystick)
};
