#pragma once
// GoatHeadPart: one part of the goat head; `partID` (from 1) says which part it completes.
#include <cstdint>

#include "world/items/item_base.hpp"

class GoatHeadPart : public ItemBase {
  WM_COMPONENT(GoatHeadPart, ItemBase)
 public:
  int32_t partID = 0;
};
