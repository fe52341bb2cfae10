/*
 * Registers the joystick component, adding no configurable fields of its own.
 */
#include "player/input/fixed_joystick.hpp"

WM_REGISTER_COMPONENT(FixedJoystick) {}
