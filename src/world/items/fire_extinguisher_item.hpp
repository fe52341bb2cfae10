#pragma once
// FireExtinguisherItem: the fire extinguisher, a carried tool no target asks for by kind.
#include "world/items/item_base.hpp"

class FireExtinguisherItem : public ItemBase {
  WM_COMPONENT(FireExtinguisherItem, ItemBase)
};
