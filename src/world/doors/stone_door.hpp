#pragma once
// StoneDoor: a door that slides along its local depth (z) toward `targetOpen` instead of
// swinging. Once open, its leaf is untagged, so the player is offered no button for it; its
// obstacle's carving is left as the scene set it. The goat head opens it (UnlockDoor, then
// Use), and so does the tester's stone-door jump.
#include "world/doors/door_controller.hpp"

class StoneDoor : public DoorController {
  WM_COMPONENT(StoneDoor, DoorController)
 protected:
  void OnCreated() override;
  // No key opens it: its help text names what does.
  const char* LockedHelpTerm() const override { return "InteractiveStoneSlab"; }
  // Every frame while open: slide toward targetOpen.
  void OnFrame() override;

 private:
  wm::Subscriptions m_subs;
};
