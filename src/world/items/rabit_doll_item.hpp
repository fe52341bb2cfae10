#pragma once
// RabitDollItem: a rabbit doll that plays `soundName` as soon as it is picked up and then
// every 10 seconds while carried; dropping it stops the sound.
#include <string>

#include "world/items/item_base.hpp"

class RabitDollItem : public ItemBase {
  WM_COMPONENT(RabitDollItem, ItemBase)
 public:
  static constexpr float kSoundPeriod = 10;  // seconds between sounds while carried

  std::string soundName;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  void Drop(wm::Transform* dropItemPoint) override;
  void PlaySound();
};
