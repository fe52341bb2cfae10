#pragma once
// DoorOutDoor: the house's front door in the outdoor scene. Using it plays the door sound,
// records "in_door_open", turns the door for one second, then keeps the play time
// ("ScoreTime"), switches the game manager off and loads the house behind the loading screen.
#include "platform/core/engine.hpp"
#include "world/items/i_use.hpp"

class DoorOutDoor : public wm::Component, public IUse {
  WM_COMPONENT(DoorOutDoor, wm::Component)
 public:
  static constexpr float kOpeningSeconds = 1;
  static constexpr float kDegreesPerFrame = 1;

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;

 private:
  wm::Routine Opening();
  bool m_opening = false;
};
