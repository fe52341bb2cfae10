#pragma once
// ItemSwitcher: a scene button or event shows or hides one object, the first of itemList.
#include <vector>

#include "platform/core/engine.hpp"

class ItemSwitcher : public wm::Component {
  WM_COMPONENT(ItemSwitcher, wm::Component)
 public:
  std::vector<wm::Ref<wm::GameObject>> itemList;

  // Switches the first entry on when it is off and off when it is on; nothing when the list
  // is empty or its first entry is gone.
  void SwitchItem();
};
