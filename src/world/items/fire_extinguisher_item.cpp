/*
 * Registers the fire extinguisher, which takes all its behaviour from ItemBase.
 */
#include "world/items/fire_extinguisher_item.hpp"

WM_REGISTER_COMPONENT(FireExtinguisherItem) {}
