/*
 * Adds a landing sound to ItemBase, filtered by the touched object's tag and played where the axe
 * is.
 */
#include "world/items/axe_item.hpp"

#include "audio/audio_manager.hpp"
#include "platform/physics/components/collider.hpp"

WM_REGISTER_COMPONENT(AxeItem) {}

void AxeItem::OnTriggerEnter(wm::Collider& other) {
  if (other.GetGameObject().CompareTag("Floor")) AudioManager::PlaySound("DropWrench", GetTransform().Position());
}
