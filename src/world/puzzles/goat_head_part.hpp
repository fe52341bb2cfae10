#pragma once
// GoatHeadPart: a carried piece of the goat head; `partID` is the 1-based number of the
// head part it completes on the pedestal.
#include <cstdint>

#include "world/items/item_base.hpp"

class GoatHeadPart : public ItemBase {
  WM_COMPONENT(GoatHeadPart, ItemBase)
 public:
  int32_t partID = 1;
};
