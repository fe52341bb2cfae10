/*
 * Registers StickItem with no fields of its own; BuckControl recognises the stick by this
 * component type.
 */
#include "world/items/stick_item.hpp"

WM_REGISTER_COMPONENT(StickItem) {}
