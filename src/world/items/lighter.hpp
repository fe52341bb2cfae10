#pragma once
// Lighter: an item kind that targets recognise by its type.
#include "world/items/item_base.hpp"

class Lighter : public ItemBase {
  WM_COMPONENT(Lighter, ItemBase)
};
