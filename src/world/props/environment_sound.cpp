/*
 * Registers the relay without fields; MakeSound writes its state at run time.
 */
#include "world/props/environment_sound.hpp"

WM_REGISTER_COMPONENT(EnvironmentSound) {}
