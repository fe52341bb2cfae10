/*
 * Registers the door's number and name as fields a scene can set.
 */
#include "world/doors/door_base.hpp"

WM_REGISTER_COMPONENT(DoorBase) { r.Field("IDDoor", &DoorBase::IDDoor).Field("Name", &DoorBase::Name); }
