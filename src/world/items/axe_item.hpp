#pragma once
// AxeItem: the axe; it clatters when it lands on the floor.
#include "world/items/item_base.hpp"

class AxeItem : public ItemBase {
  WM_COMPONENT(AxeItem, ItemBase)
 protected:
  // After the physics step: a touch of anything tagged "Floor" clatters ("DropWrench").
  void OnTriggerEnter(wm::Collider& other) override;
};
