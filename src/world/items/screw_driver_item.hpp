#pragma once
// ScrewDriverItem: the screwdriver, which unscrews the picture.
#include "world/items/item_base.hpp"

class ScrewDriverItem : public ItemBase {
  WM_COMPONENT(ScrewDriverItem, ItemBase)
};
