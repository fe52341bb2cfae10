/*
 * Registers InteractiveItem, which adds no configurable fields to its base.
 */
#include "world/items/interactive_item.hpp"

WM_REGISTER_COMPONENT(InteractiveItem) {}
