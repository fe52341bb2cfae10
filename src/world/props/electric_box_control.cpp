/*
 * Reacts once to the right kit and passes the effect on to the linked door. Interact makes the
 * same test as Accepts, so a direct call with a wrong or null object changes nothing, and isUnlock
 * is the latch both read.
 */
#include "world/props/electric_box_control.hpp"

#include "audio/audio_manager.hpp"
#include "platform/anim/animator.hpp"
#include "world/doors/door_controller.hpp"
#include "world/scene_names.hpp"

WM_REGISTER_COMPONENT(ElectricBoxControl) {
  r.Field("requireItemName", &ElectricBoxControl::requireItemName)
      .Field("isUnlock", &ElectricBoxControl::isUnlock)
      .Field("doorToOpen", &ElectricBoxControl::doorToOpen)
      .Field("cutSoundName", &ElectricBoxControl::cutSoundName);
}

void ElectricBoxControl::OnCreated() { RequireObjectNamed(*this, "requireItemName", requireItemName); }

void ElectricBoxControl::Interact(wm::GameObject* kit) {
  if (!kit || kit->Name() != requireItemName || isUnlock) return;
  if (wm::Animator* animator = GetGameObject().GetComponent<wm::Animator>()) animator->SetTrigger("Cut");
  if (!cutSoundName.empty()) AudioManager::PlaySound(cutSoundName, true, true);
  wm::Destroy(kit);
  if (wm::GameObject* door = doorToOpen.Get())
    if (DoorController* controller = door->GetComponent<DoorController>()) controller->DoorShutdownElectric();
  // Set whether or not a door was found: the kit is used up by now, so the box must accept no
  // second one.
  isUnlock = true;
}
