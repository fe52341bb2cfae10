/*
 * Registers the key component, which takes all its behaviour from ItemBase.
 */
#include "world/items/key_item.hpp"

WM_REGISTER_COMPONENT(KeyItem) {}
