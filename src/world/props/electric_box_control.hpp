#pragma once
// ElectricBoxControl: the electric box of an electric door. `Interact` with the kit named
// `requireItemName` cuts it once: the box plays "Cut", `cutSoundName` sounds, the kit is
// destroyed and the door's power is off (it stays locked; its key now works; its quest is
// complete). Any other object does nothing. Not saved: the door's record keeps the effect.
// The player reaches it through ElectricBoxUse on the same object.
#include <string>

#include "platform/core/engine.hpp"

class ElectricBoxControl : public wm::Component {
  WM_COMPONENT(ElectricBoxControl, wm::Component)
 public:
  std::string requireItemName;
  bool isUnlock = false;
  wm::Ref<wm::GameObject> doorToOpen;  // carries the electric door's DoorController
  std::string cutSoundName;            // a named sound; empty: none

  void Interact(wm::GameObject* kit);
  // Whether `kit` is what cuts this box now.
  bool Accepts(const wm::GameObject* kit) const { return kit && kit->Name() == requireItemName && !isUnlock; }

 protected:
  // The kit must be an object of the scene.
  void OnCreated() override;
};
