#pragma once
// SnowGlobeItem: a snow globe that is locked each time it is enabled and can be taken only by
// a player carrying the wrench (the wrench is then dropped in the swap). Once taken it plays
// `soundName` at once and every 10 seconds while carried; freeing it completes its quest. Its
// record ("ItemBase_<name>") holds "position", "isLock" and the quest fields (a save without
// them keeps the scene's); with no record a continued game destroys it.
#include <string>

#include "world/items/item_base.hpp"

class SnowGlobeItem : public ItemBase {
  WM_COMPONENT(SnowGlobeItem, ItemBase)
 public:
  static constexpr float kSoundPeriod = 10;

  bool isLock = true;
  std::string soundName;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  void Drop(wm::Transform* dropItemPoint) override;
  void PlaySound();

  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnEnabled() override { isLock = true; }
};
