#pragma once
// BuckControl: the mounted buck holding the rabbit doll out of reach; the stick knocks the
// doll down to where the stick is. Not saved. The buck also carries its QuestObject.
#include "platform/core/engine.hpp"
#include "world/items/i_use.hpp"

class BuckControl : public wm::Component, public IUse {
  WM_COMPONENT(BuckControl, wm::Component)
 public:
  wm::Ref<wm::GameObject> doll;  // emptied once knocked down
  float timeShowHelpText = 3;
  bool isDisable = false;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
};
