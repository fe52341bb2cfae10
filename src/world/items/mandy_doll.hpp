#pragma once
// MandyDoll: a doll that, while carried, plays a random one of its sounds every
// `cooldownTime` seconds. It takes its hold pose once, at pick-up; its per-frame step is the
// sound clock instead of the re-posing. With no sounds it stays silent.
#include <string>
#include <vector>

#include "world/items/item_base.hpp"

class MandyDoll : public ItemBase {
  WM_COMPONENT(MandyDoll, ItemBase)
 public:
  std::vector<std::string> listSoundName;
  float cooldownTime = 5;
  float currentTime = 0;
  int currentSoundID = 0;
  bool isActive = false;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  void Drop(wm::Transform* dropItemPoint) override;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};
