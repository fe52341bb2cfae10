/*
 * Adds a repeating sound to ItemBase: Use starts the timer and Drop cancels it.
 */
#include "world/items/rabit_doll_item.hpp"

#include "audio/audio_manager.hpp"

WM_REGISTER_COMPONENT(RabitDollItem) { r.Field("soundName", &RabitDollItem::soundName); }

wm::GameObject* RabitDollItem::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                                   wm::Transform* charactorPos) {
  if (!holdItemPosition) return itemCarring;
  PlaySound();
  // The timer first fires after a full period, hence the direct call above: sounds come at 0, 10
  // and 20 seconds.
  InvokeRepeating("PlaySound", kSoundPeriod, kSoundPeriod, [this] { PlaySound(); });
  return ItemBase::Use(itemCarring, holdItemPosition, charactorPos);
}

void RabitDollItem::Drop(wm::Transform* dropItemPoint) {
  ItemBase::Drop(dropItemPoint);
  CancelInvoke();
}

void RabitDollItem::PlaySound() {
  if (!soundName.empty()) AudioManager::PlaySound(soundName, GetTransform().Position());
}
