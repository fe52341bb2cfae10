#pragma once
// StickItem: an item kind that targets recognise by its type.
#include "world/items/item_base.hpp"

class StickItem : public ItemBase {
  WM_COMPONENT(StickItem, ItemBase)
};
