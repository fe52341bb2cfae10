/*
 * Adds a landing sound to ItemBase, filtered by the touched object's tag and played where the
 * hammer is.
 */
#include "world/items/hammer_item.hpp"

#include "audio/audio_manager.hpp"
#include "platform/physics/components/collider.hpp"

WM_REGISTER_COMPONENT(HammerItem) {}

void HammerItem::OnTriggerEnter(wm::Collider& other) {
  if (other.GetGameObject().CompareTag("Floor")) AudioManager::PlaySound("DropHammer", GetTransform().Position());
}
