#pragma once
// CabinetMulti: a cabinet of several drawers; each use closes the drawer opened last and
// opens the next, wrapping from the last to the first. Its counter is not saved.
#include <cstdint>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "world/items/i_use.hpp"

class CabinetMulti : public wm::Component, public IUse {
  WM_COMPONENT(CabinetMulti, wm::Component)
 public:
  std::vector<wm::Ref<wm::Animator>> drawersList;  // trigger "OpenClose" each
  int32_t drawersActive = 0;  // 1-based number of the drawer opened last; 0: none yet

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
};
