#include "world/items/lighter.hpp"

WM_REGISTER_COMPONENT(Lighter) {}
