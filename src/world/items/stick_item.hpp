#pragma once
// StickItem: the stick, which brings down what the buck holds.
#include "world/items/item_base.hpp"

class StickItem : public ItemBase {
  WM_COMPONENT(StickItem, ItemBase)
};
