/*
 * Connects the player's use action to the box on the same object, asking Accepts first so that
 * only a kit that will really be cut leaves the hand.
 */
#include "world/props/electric_box_use.hpp"

#include "world/items/i_drop.hpp"
#include "world/props/electric_box_control.hpp"

WM_REGISTER_COMPONENT(ElectricBoxUse) {}

wm::GameObject* ElectricBoxUse::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  ElectricBoxControl* box = GetGameObject().GetComponent<ElectricBoxControl>();
  if (!box || !box->Accepts(itemCarring)) return itemCarring;
  // Laid down before Interact, which destroys the kit.
  if (IDrop* drop = itemCarring->GetComponent<IDrop>()) drop->Drop(&GetTransform());
  box->Interact(itemCarring);
  return nullptr;
}
