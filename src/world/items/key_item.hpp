#pragma once
// KeyItem: an item kind that targets recognise by its type.
#include "world/items/item_base.hpp"

class KeyItem : public ItemBase {
  WM_COMPONENT(KeyItem, ItemBase)
};
