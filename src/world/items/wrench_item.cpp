/*
 * Registers WrenchItem with no fields of its own; its behaviour is that of ItemBase.
 */
#include "world/items/wrench_item.hpp"

WM_REGISTER_COMPONENT(WrenchItem) {}
