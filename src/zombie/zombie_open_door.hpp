#pragma once
// ZombieOpenDoor: a trigger beside the zombie; touching a closet makes the zombie look
// around there (once per zombie).
#include "platform/core/engine.hpp"

class ZombieBehaviourAI;
class DoorController;

class ZombieOpenDoor : public wm::Component {
  WM_COMPONENT(ZombieOpenDoor, wm::Component)
 public:
  wm::Ref<ZombieBehaviourAI> _ZombieBehaviourAI;
  wm::Ref<DoorController> _DoorController;  // not used by the look-around
  bool openDoor = false;

 protected:
  // After the physics step, while a collider stays in this object's trigger.
  void OnTriggerEnter(wm::Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(wm::Collider& other) override;
};
