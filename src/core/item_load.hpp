#pragma once
// Places its object at a random free item slot of GameManager when a new game
// starts; a continued game leaves it where the item's save record put it.
#include "core/i_load_mode.hpp"
#include "core/item_visiable_mode_enum.hpp"
#include "platform/core/engine.hpp"

class ItemLoad : public wm::Component, public ILoadMode {
  WM_COMPONENT(ItemLoad, wm::Component)
 public:
  ItemVisiableModeEnum modeLoadLevel = ItemVisiableModeEnum::Hide;

  // Moves this object to a slot of the chosen list; stays put when none is left.
  void LoadMode() override;

 protected:
  void OnFirstFrame() override;
};
