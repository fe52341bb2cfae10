#pragma once
// ElectricBoxUse: how the player cuts an electric box. Used while carrying the box's kit, it
// lays the kit down at the box and hands it to the box's Interact, which takes it; the player
// then carries nothing. Anything else carried stays in hand and nothing happens.
#include "platform/core/engine.hpp"
#include "world/items/i_use.hpp"

class ElectricBoxUse : public wm::Component, public IUse {
  WM_COMPONENT(ElectricBoxUse, wm::Component)
 public:
  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
};
