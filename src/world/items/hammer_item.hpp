#pragma once
// HammerItem: the hammer, which breaks glass; it clatters when it lands on the floor.
#include "world/items/item_base.hpp"

class HammerItem : public ItemBase {
  WM_COMPONENT(HammerItem, ItemBase)
 protected:
  // After the physics step: a touch of anything tagged "Floor" clatters ("DropHammer").
  void OnTriggerEnter(wm::Collider& other) override;
};
