/*
 * Registers StateBehaviour with its one data field, the state name.
 */
#include "platform/anim/state_behaviour.hpp"

namespace wm {

WM_REGISTER_COMPONENT(StateBehaviour) { r.Field("state", &StateBehaviour::state); }

}  // namespace wm
