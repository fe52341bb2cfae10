#include "world/items/hammer_item.hpp"

WM_REGISTER_COMPONENT(HammerItem) {}
