#pragma once
// KeyItem: a key. Doors and locks know their key by its object's name, not by this kind.
#include "world/items/item_base.hpp"

class KeyItem : public ItemBase {
  WM_COMPONENT(KeyItem, ItemBase)
};
