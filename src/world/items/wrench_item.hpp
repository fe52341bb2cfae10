#pragma once
// WrenchItem: an item kind that targets recognise by its type.
#include "world/items/item_base.hpp"

class WrenchItem : public ItemBase {
  WM_COMPONENT(WrenchItem, ItemBase)
};
