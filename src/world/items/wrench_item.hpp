#pragma once
// WrenchItem: the wrench; carrying it is what lets the player take the snow globe.
#include "world/items/item_base.hpp"

class WrenchItem : public ItemBase {
  WM_COMPONENT(WrenchItem, ItemBase)
};
