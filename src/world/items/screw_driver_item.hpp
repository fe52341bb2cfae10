#pragma once
// ScrewDriverItem: an item kind that targets recognise by its type.
#include "world/items/item_base.hpp"

class ScrewDriverItem : public ItemBase {
  WM_COMPONENT(ScrewDriverItem, ItemBase)
};
