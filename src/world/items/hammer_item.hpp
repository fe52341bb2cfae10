#pragma once
// HammerItem: an item kind that targets recognise by its type.
#include "world/items/item_base.hpp"

class HammerItem : public ItemBase {
  WM_COMPONENT(HammerItem, ItemBase)
};
