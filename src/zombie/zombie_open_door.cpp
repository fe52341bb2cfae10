/*
 * Passes contact with a collider tagged "Closet" on to the zombie's LookAround.
 */
#include "zombie/zombie_open_door.hpp"

#include "platform/physics/components/collider.hpp"
#include "world/doors/door_controller.hpp"
#include "zombie/zombie_behaviour_ai.hpp"

WM_REGISTER_COMPONENT(ZombieOpenDoor) {
  r.Field("_ZombieBehaviourAI", &ZombieOpenDoor::_ZombieBehaviourAI);
  r.Field("_DoorController", &ZombieOpenDoor::_DoorController);
}

void ZombieOpenDoor::OnTriggerStay(wm::Collider& other) {
  if (!other.GetGameObject().CompareTag("Closet")) return;
  // Reached on entry and on every stay call, so the once-per-zombie limit rests with LookAround.
  if (ZombieBehaviourAI* zombie = _ZombieBehaviourAI.Get()) zombie->LookAround();
}
