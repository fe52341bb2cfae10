#pragma once
// Drawers: a drawer whose animation opens and closes it on each use.
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "world/items/i_use.hpp"

class Drawers : public wm::Component, public IUse {
  WM_COMPONENT(Drawers, wm::Component)
 public:
  wm::Ref<wm::Animator> animator;  // trigger "OpenClose"

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
};
