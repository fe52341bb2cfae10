/*
 * Registers the screwdriver component, which takes all its behaviour from ItemBase.
 */
#include "world/items/screw_driver_item.hpp"

WM_REGISTER_COMPONENT(ScrewDriverItem) {}
